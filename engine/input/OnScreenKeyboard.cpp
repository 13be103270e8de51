#include "engine/input/OnScreenKeyboard.h"

#include "engine/core/World.h"
#include "engine/core/WorldSubsystem.h"
#include "engine/input/Input.h"
#include "engine/input/PadMarks.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <string_view>
#include <utility>

namespace cw {
namespace {

// =============================================================================================
// Layout: five rows of ten units, the bottom one of wide keys
// =============================================================================================

constexpr int kRows = 5;
constexpr float kUnits = 10.0f;
constexpr std::string_view kCharacterRows[] = {"1234567890", "qwertyuiop", "asdfghjkl'", "zxcvbnm-._"};

struct Span {
    int row;
    float from, to;  // in units from the left
    OnScreenKeyboard::KeyAction action;
    char character;  // a Type key's, lower case
};

const std::vector<Span>& Spans() {
    static const std::vector<Span> spans = [] {
        std::vector<Span> out;
        for (int row = 0; row < int(std::size(kCharacterRows)); ++row)
            for (int col = 0; col < int(kCharacterRows[row].size()); ++col)
                out.push_back({row, float(col), float(col + 1), OnScreenKeyboard::KeyAction::Type, kCharacterRows[row][col]});
        using A = OnScreenKeyboard::KeyAction;
        out.push_back({kRows - 1, 0.0f, 2.0f, A::Caps, 0});
        out.push_back({kRows - 1, 2.0f, 6.0f, A::Space, 0});
        out.push_back({kRows - 1, 6.0f, 8.0f, A::Delete, 0});
        out.push_back({kRows - 1, 8.0f, 10.0f, A::Done, 0});
        return out;
    }();
    return spans;
}

int KeyOfAction(OnScreenKeyboard::KeyAction action) {
    const auto& spans = Spans();
    for (int i = 0; i < int(spans.size()); ++i)
        if (spans[std::size_t(i)].action == action) return i;
    return 0;
}

// Where the parts of the keyboard sit in a drawing of `size`: a panel along the bottom, wide
// enough to hit with a finger, low enough to leave a centred dialog's field in view.
struct Frame {
    Rect panel;
    Rect preview;  // the field's text as it is being typed
    Rect hint;     // what the pad's buttons do
    glm::vec2 keysOrigin;  // bottom-left of the bottom row
    float unit;
    float rowHeight;
};

Frame FrameFor(glm::vec2 size) {
    Frame f;
    // Under half the drawing's height: a dialog's field in the middle stays in view above it.
    const float width = std::min(size.x * 0.92f, size.y * 1.0f);
    f.unit = width / kUnits;
    f.rowHeight = f.unit * 0.62f;
    const float margin = f.unit * 0.2f;
    const float hintHeight = f.rowHeight * 0.55f;
    const float previewHeight = f.rowHeight * 0.8f;
    const float height = kRows * f.rowHeight + hintHeight + previewHeight + 3.0f * margin;
    f.panel = {{(size.x - width) * 0.5f - margin, size.y * 0.015f}, {width + 2.0f * margin, height}};
    f.keysOrigin = {(size.x - width) * 0.5f, f.panel.min.y + margin};
    f.hint = {{f.keysOrigin.x, f.keysOrigin.y + kRows * f.rowHeight + margin * 0.5f}, {width, hintHeight}};
    f.preview = {{f.keysOrigin.x, f.hint.Max().y + margin * 0.5f}, {width, previewHeight}};
    return f;
}

std::string Capital(char c, bool capitals) {
    return std::string(1, capitals ? char(std::toupper(static_cast<unsigned char>(c))) : c);
}

// =============================================================================================
// State of one world's keyboard
// =============================================================================================

class KeyboardLayer : public UiLayer {
public:
    void Draw(UiLayerPainter& painter, glm::vec2 drawingSize) override;
    bool TakePointerDown(glm::vec2 point) override;
    bool CoversInput() const override { return false; }
};

struct KeyboardState : WorldSubsystem {
    bool open = false;
    bool capitals = false;
    bool firstCapital = false;  // capitals only until the first letter: an empty field's
    int lit = 0;
    glm::vec2 drawingSize{1280.0f, 720.0f};
    std::shared_ptr<KeyboardLayer> layer = std::make_shared<KeyboardLayer>();
};

KeyboardState& Keyboard() { return World::Current().GetSubsystem<KeyboardState>(); }

// The field the keyboard types into: the one being edited.
const InputField* EditedField() {
    const auto* field = dynamic_cast<const InputField*>(UiSystem::GetSelected());
    return field && field->IsEditing() ? field : nullptr;
}

void CloseAndEndEdit() {
    OnScreenKeyboard::Close();
    UiSystem::EndTextEdit();
}

// The keyboard's claim in the input chain: while it is open the pad's moves and buttons are its
// own, and Escape closes it. A pad used on a field being edited brings it up. Keys, text and
// the pointer go on (the pointer's presses reach it as a UI layer).
class KeyboardInputConsumer : public InputConsumer {
public:
    bool Take(const InputSignal& e, bool) override {
        using Kind = InputSignal::Kind;
        const bool fromPad = e.kind == Kind::PadButtonDown || e.kind == Kind::PadMove;
        if (!OnScreenKeyboard::IsOpen()) {
            if (!fromPad || !EditedField()) return false;
            OnScreenKeyboard::Open();
            return true;
        }
        if (e.kind == Kind::PadMove) {
            OnScreenKeyboard::MoveLight(e.direction);
            return true;
        }
        if (e.kind == Kind::PadButtonDown) {
            if (!e.padButton) return true;
            using A = OnScreenKeyboard::KeyAction;
            switch (*e.padButton) {
                case PadButton::A: OnScreenKeyboard::Press(OnScreenKeyboard::GetLitKey()); break;
                case PadButton::B: OnScreenKeyboard::Press(KeyOfAction(A::Delete)); break;
                case PadButton::X: OnScreenKeyboard::Press(KeyOfAction(A::Space)); break;
                case PadButton::Y: OnScreenKeyboard::Press(KeyOfAction(A::Caps)); break;
                case PadButton::Start: OnScreenKeyboard::Press(KeyOfAction(A::Done)); break;
                case PadButton::Back: CloseAndEndEdit(); break;
                default: break;
            }
            return true;  // every pad button is the keyboard's while it is open
        }
        if (e.kind == Kind::KeyDown && e.key == KeyCode::Escape) {
            CloseAndEndEdit();
            return true;
        }
        return false;
    }
};

}  // namespace

// =============================================================================================
// The keyboard
// =============================================================================================

void OnScreenKeyboard::Open() {
    if (!EditedField()) return;
    KeyboardState& s = Keyboard();
    if (s.open) return;
    s.open = true;
    s.lit = int(kCharacterRows[0].size());  // the first letter, below the digits
    // A name starts with a capital: an empty field starts with one, then small letters follow.
    s.capitals = s.firstCapital = EditedField()->text.empty();
    UiLayers::Add(s.layer);
}

void OnScreenKeyboard::Close() {
    KeyboardState& s = Keyboard();
    s.open = false;
    UiLayers::Remove(s.layer.get());
}

bool OnScreenKeyboard::IsOpen() {
    KeyboardState& s = Keyboard();
    const InputField* field = EditedField();
    if (s.open && !field) Close();
    // The first letter came from a real keyboard: small letters from here on.
    if (s.firstCapital && field && !field->text.empty()) s.capitals = s.firstCapital = false;
    return s.open;
}

bool OnScreenKeyboard::IsCapitals() { return Keyboard().capitals; }

std::vector<OnScreenKeyboard::Key> OnScreenKeyboard::GetKeys() { return GetKeys(Keyboard().drawingSize); }

std::vector<OnScreenKeyboard::Key> OnScreenKeyboard::GetKeys(glm::vec2 drawingSize) {
    const Frame f = FrameFor(drawingSize);
    const bool capitals = Keyboard().capitals;
    const float gap = f.unit * 0.08f;
    std::vector<Key> keys;
    for (const Span& span : Spans()) {
        Key k;
        k.action = span.action;
        switch (span.action) {
            case KeyAction::Type:
                k.text = Capital(span.character, capitals);
                k.label = k.text;
                break;
            case KeyAction::Caps: k.label = capitals ? "abc" : "ABC"; break;
            case KeyAction::Space: k.label = "Space"; k.text = " "; break;
            case KeyAction::Delete: k.label = "Delete"; break;
            case KeyAction::Done: k.label = "Done"; break;
        }
        const float y = f.keysOrigin.y + float(kRows - 1 - span.row) * f.rowHeight;
        k.rect = {{f.keysOrigin.x + span.from * f.unit + gap * 0.5f, y + gap * 0.5f},
                  {(span.to - span.from) * f.unit - gap, f.rowHeight - gap}};
        keys.push_back(std::move(k));
    }
    return keys;
}

int OnScreenKeyboard::GetLitKey() { return Keyboard().lit; }

std::string OnScreenKeyboard::GetLitLabel() {
    const auto keys = GetKeys();
    const int lit = GetLitKey();
    return lit >= 0 && lit < int(keys.size()) ? keys[std::size_t(lit)].label : std::string();
}

std::string OnScreenKeyboard::GetPadHint() {
    const PadFamily family = Input::GetPadFamily();
    const auto mark = [family](PadButton b) { return std::string(PadMark(family, b)); };
    return mark(PadButton::A) + " type   " + mark(PadButton::B) + " delete   " + mark(PadButton::X) + " space   " +
           mark(PadButton::Y) + " capitals   " + mark(PadButton::Start) + " done   " + mark(PadButton::Back) + " close";
}

void OnScreenKeyboard::Press(int key) {
    const auto& spans = Spans();
    if (key < 0 || key >= int(spans.size()) || !IsOpen()) return;
    KeyboardState& s = Keyboard();
    const Span& span = spans[std::size_t(key)];
    switch (span.action) {
        case KeyAction::Type:
            UiSystem::TextInput(Capital(span.character, s.capitals));
            if (std::exchange(s.firstCapital, false)) s.capitals = false;
            break;
        case KeyAction::Caps:
            s.capitals = !s.capitals;
            s.firstCapital = false;
            break;
        case KeyAction::Space: UiSystem::TextInput(" "); break;
        case KeyAction::Delete: UiSystem::Backspace(); break;
        case KeyAction::Done:
            Close();
            UiSystem::Submit();
            break;
    }
}

void OnScreenKeyboard::MoveLight(glm::vec2 direction) {
    const auto& spans = Spans();
    KeyboardState& s = Keyboard();
    const Span& from = spans[std::size_t(std::clamp(s.lit, 0, int(spans.size()) - 1))];
    if (std::fabs(direction.x) >= std::fabs(direction.y)) {
        if (direction.x == 0.0f) return;
        // Along the row, round from one end to the other.
        std::vector<int> row;
        for (int i = 0; i < int(spans.size()); ++i)
            if (spans[std::size_t(i)].row == from.row) row.push_back(i);
        const auto at = std::find(row.begin(), row.end(), s.lit) - row.begin();
        const int n = int(row.size());
        s.lit = row[std::size_t((at + (direction.x > 0.0f ? 1 : n - 1)) % n)];
        return;
    }
    // Up or down a row (round from the top to the bottom), to the key under the lit one's middle.
    const int rowTo = (from.row + (direction.y > 0.0f ? kRows - 1 : 1)) % kRows;
    const float middle = (from.from + from.to) * 0.5f;
    int best = s.lit;
    float bestDistance = 1e9f;
    for (int i = 0; i < int(spans.size()); ++i) {
        const Span& to = spans[std::size_t(i)];
        if (to.row != rowTo) continue;
        const float distance = middle < to.from ? to.from - middle : middle >= to.to ? middle - to.to : 0.0f;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    s.lit = best;
}

std::shared_ptr<InputConsumer> OnScreenKeyboard::MakeInputConsumer() { return std::make_shared<KeyboardInputConsumer>(); }

// =============================================================================================
// Drawing and the pointer
// =============================================================================================

namespace {

void KeyboardLayer::Draw(UiLayerPainter& p, glm::vec2 drawingSize) {
    if (!OnScreenKeyboard::IsOpen()) return;
    KeyboardState& s = Keyboard();
    s.drawingSize = drawingSize;
    const Frame f = FrameFor(drawingSize);
    const auto pixels = [](float height) { return std::max(8, int(std::lround(height))); };
    p.Fill(f.panel, {0.06f, 0.07f, 0.09f, 0.96f}, f.unit * 0.15f);

    const InputField* field = EditedField();
    p.Fill(f.preview, {0.95f, 0.95f, 0.97f, 1.0f}, f.unit * 0.08f);
    const Rect previewText{{f.preview.min.x + f.unit * 0.2f, f.preview.min.y}, {f.preview.size.x - f.unit * 0.4f, f.preview.size.y}};
    p.Label((field ? field->text : std::string()) + "_", "DejaVuSans", FontStyle::Normal, pixels(f.preview.size.y * 0.6f),
            previewText, TextAlign::Left, {0.08f, 0.08f, 0.1f, 1.0f});

    const std::string hint = Input::GetDeviceInUse().pad ? OnScreenKeyboard::GetPadHint()
                                                         : "Tap or click the keys   Return is Done   Escape closes";
    p.Label(hint, "DejaVuSans", FontStyle::Normal, pixels(f.hint.size.y * 0.6f), f.hint, TextAlign::Centre,
            {0.75f, 0.8f, 0.88f, 1.0f});

    const auto keys = OnScreenKeyboard::GetKeys(drawingSize);
    for (int i = 0; i < int(keys.size()); ++i) {
        const auto& k = keys[std::size_t(i)];
        using A = OnScreenKeyboard::KeyAction;
        glm::vec4 colour = k.action == A::Type ? glm::vec4(0.22f, 0.25f, 0.31f, 1.0f)
                           : k.action == A::Done ? glm::vec4(0.16f, 0.55f, 0.3f, 1.0f)
                                                 : glm::vec4(0.3f, 0.34f, 0.42f, 1.0f);
        if (k.action == A::Caps && s.capitals) colour = {0.2f, 0.42f, 0.7f, 1.0f};
        const bool lit = i == s.lit;
        if (lit) p.Fill({k.rect.min - glm::vec2(3.0f), k.rect.size + glm::vec2(6.0f)}, {1.0f, 0.8f, 0.2f, 1.0f}, f.unit * 0.12f);
        p.Fill(k.rect, colour, f.unit * 0.1f);
        const bool word = k.action != A::Type;
        p.Label(k.label, "DejaVuSans-Bold", FontStyle::Bold, pixels(k.rect.size.y * (word ? 0.38f : 0.5f)), k.rect,
                TextAlign::Centre, {1.0f, 1.0f, 1.0f, 1.0f});
    }
}

bool KeyboardLayer::TakePointerDown(glm::vec2 point) {
    if (!OnScreenKeyboard::IsOpen()) return false;
    KeyboardState& s = Keyboard();
    if (!FrameFor(s.drawingSize).panel.Contains(point)) return false;  // beside it: the UI's (ending the edit there)
    const auto keys = OnScreenKeyboard::GetKeys(s.drawingSize);
    for (int i = 0; i < int(keys.size()); ++i)
        if (keys[std::size_t(i)].rect.Contains(point)) {
            s.lit = i;
            OnScreenKeyboard::Press(i);
            break;
        }
    return true;  // between the keys: still the keyboard's
}

}  // namespace

}  // namespace cw

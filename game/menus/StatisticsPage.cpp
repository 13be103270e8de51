/*
 * Turns the profile's lifetime statistics into text for the page. Refresh takes the totals once
 * and writes each figure to its own widget, then asks for the level counts of stories 1 and 2.
 * Nothing is kept between calls, so figures that change while the page is open appear at the next
 * Refresh.
 */
#include "game/menus/StatisticsPage.h"

#include "game/outcome/Debrief.h"
#include "game/profile/LifetimeStats.h"

#include <string>

namespace cw {

namespace {

// A widget that was not assigned is skipped, so a page may show only some of the figures.
void Put(const Ref<Text>& target, const std::string& value) {
    if (Text* t = target.Get()) t->text = value;
}

std::string LevelsOf(int story) {
    return std::to_string(LifetimeStats::CountLevelsCompleted(story)) + " / " +
           std::to_string(LifetimeStats::LevelsInStory(story));
}

}  // namespace

// Designer fields: killsText, headshotsText, shotsText, hitsText, accuracyText, storyOneText,
// storyTwoText (none; a missing one is left out).
void StatisticsPage::Register(TypeBuilder<StatisticsPage>& t) {
    t.Field("killsText", &StatisticsPage::killsText, FieldMode::Designer);
    t.Field("headshotsText", &StatisticsPage::headshotsText, FieldMode::Designer);
    t.Field("shotsText", &StatisticsPage::shotsText, FieldMode::Designer);
    t.Field("hitsText", &StatisticsPage::hitsText, FieldMode::Designer);
    t.Field("accuracyText", &StatisticsPage::accuracyText, FieldMode::Designer);
    t.Field("storyOneText", &StatisticsPage::storyOneText, FieldMode::Designer);
    t.Field("storyTwoText", &StatisticsPage::storyTwoText, FieldMode::Designer);
    t.Handler("Refresh", &StatisticsPage::Refresh);
}
CW_REGISTER_TYPE(StatisticsPage)

void StatisticsPage::Refresh() {
    // One copy of the totals feeds all five figures, so the accuracy shown belongs to the same
    // hits and shots shown beside it.
    const RunFigures totals = LifetimeStats::GetTotals();
    Put(killsText, std::to_string(totals.kills));
    Put(headshotsText, std::to_string(totals.headshots));
    Put(shotsText, std::to_string(totals.shots));
    Put(hitsText, std::to_string(totals.hits));
    // Hits go first and shots second.
    Put(accuracyText, AccuracyText(totals.hits, totals.shots));
    Put(storyOneText, LevelsOf(1));
    Put(storyTwoText, LevelsOf(2));
}

}  // namespace cw

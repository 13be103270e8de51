"""The menu scene's screens, one module each; scripts/make_menu_scene.py puts them together."""

# Sprite sheets: the sheet reader of the sprite-frame cache.
rz_add_fuzzer(sprite_sheet ${CMAKE_CURRENT_LIST_DIR}/fuzz_sprite_sheet.cpp e2d)

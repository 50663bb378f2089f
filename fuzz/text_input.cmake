# The text field's edit path with the edit box's length limit and inactive text.
rz_add_fuzzer(text_input ${CMAKE_CURRENT_LIST_DIR}/fuzz_text_input.cpp e2d)

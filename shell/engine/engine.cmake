# The framework's engine delegate: engine file reads through the resource packages.
target_sources(rozshell PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CEngineDelegate.cpp)

# Images: decoding PNG, JPEG, TIFF and WebP to RGBA8, encoding PNG and JPEG, and
# text rendered with FreeType and fontconfig.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(TIFF REQUIRED)
find_package(Freetype REQUIRED)
find_package(Fontconfig REQUIRED)
pkg_check_modules(WEBP REQUIRED IMPORTED_TARGET GLOBAL libwebp)
target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CCImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCImageCodecs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCImageJpeg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCImageTiff.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCImageWebp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCImageText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCTextRenderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCFontLookup.cpp)
target_link_libraries(e2d PUBLIC PNG::PNG JPEG::JPEG TIFF::TIFF PkgConfig::WEBP Freetype::Freetype Fontconfig::Fontconfig)

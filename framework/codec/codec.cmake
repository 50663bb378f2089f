# Codecs and digests: BlockLZ blocks and streams, zlib streams, GBK/UTF-8 conversion, MD5.
target_sources(vxframework PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BlockLZCompress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BlockLZDecompress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BlockLZString.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CodecLimits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZlibString.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Utf8Conv.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Md5.cpp)

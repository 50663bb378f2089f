# Codecs, digests and directory utilities: BlockLZ blocks and streams, zlib streams,
# GBK/UTF-8 conversion, MD5, directory operations.
target_sources(vxframework PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BlockLZCompress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BlockLZDecompress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BlockLZString.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CodecLimits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZlibString.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Utf8Conv.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Md5.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Md5Resource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VxDirIterator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VxDirUtils.cpp)

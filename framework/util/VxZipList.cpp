// The zip extractor's listing: one line per entry under a fixed header.
#include <string>
#include <vector>
#include "util/VxZipInternal.h"

namespace {

// Returns the six-character method column. For deflate, flag bits 1 and 2 select the label: flag
// 0x4 gives (0x4 & 0x6) / 2 = 2, which is "Defl:F", and value 3 also lands there.
const char* MethodText(const unz_file_info64& info) {
    if (info.compression_method == 0) return "Stored";
    if (info.compression_method == Z_DEFLATED) {
        switch ((info.flag & 0x6) / 2) {
            case 0: return "Defl:N";
            case 1: return "Defl:X";
            default: return "Defl:F";
        }
    }
    if (info.compression_method == 12) return "BZip2 ";
    return "Unkn. ";
}

}  // namespace

void VxZipList(unzFile uf) {
    unz_global_info64 gi;
    int err = unzGetGlobalInfo64(uf, &gi);
    if (err != UNZ_OK) {
        VxZipSay("error %d with zipfile in unzGetGlobalInfo \n", err);
        return;
    }
    VxZipSay("  Length  Method     Size Ratio   Date    Time   CRC-32     Name\n");
    VxZipSay("  ------  ------     ---- -----   ----    ----   ------     ----\n");
    for (ZPOS64_T i = 0; i < gi.number_entry; ++i) {
        unz_file_info64 info;
        err = unzGetCurrentFileInfo64(uf, &info, nullptr, 0, nullptr, 0, nullptr, 0);
        if (err != UNZ_OK) {
            VxZipSay("error %d with zipfile in unzGetCurrentFileInfo\n", err);
            return;
        }
        // The buffer has one byte more than the name length, and its zero fill leaves the name
        // terminated.
        std::vector<char> vecName(info.size_filename + 1, '\0');
        unzGetCurrentFileInfo64(uf, &info, vecName.data(), (uLong)vecName.size(), nullptr, 0, nullptr, 0);
        // Compressed size as a percentage of the original: 30 of 120 bytes gives 25. An empty
        // entry shows 0 rather than dividing by zero.
        unsigned long long uRatio =
            info.uncompressed_size ? (unsigned long long)info.compressed_size * 100ULL / info.uncompressed_size : 0;
        // A '*' after the method marks an encrypted entry (flag bit 0). tm_mon counts from zero,
        // hence the +1, and the year shows two digits.
        VxZipSay("%8llu  %s%c%8llu %3llu%%  %2.2lu-%2.2lu-%2.2lu  %2.2lu:%2.2lu  %8.8lx   %s\n",
                 (unsigned long long)info.uncompressed_size, MethodText(info), (info.flag & 1) ? '*' : ' ',
                 (unsigned long long)info.compressed_size, uRatio, (unsigned long)info.tmu_date.tm_mon + 1,
                 (unsigned long)info.tmu_date.tm_mday, (unsigned long)info.tmu_date.tm_year % 100,
                 (unsigned long)info.tmu_date.tm_hour, (unsigned long)info.tmu_date.tm_min, (unsigned long)info.crc,
                 vecName.data());
        // A failed step ends the listing without a message.
        if (i + 1 < gi.number_entry && unzGoToNextFile(uf) != UNZ_OK) return;
    }
}

// GBK to UTF-8 conversion through the shared result buffer, short texts after a large
// conversion, against one plain iconv call into a local buffer.
#include <iconv.h>

#include <cstdio>
#include <string>

#include "IVxMemery.h"
#include "RatioReporter.h"
#include "VxCodec.h"

namespace {

// A short GBK text ("中文" and ASCII), as the scripts convert every frame.
const std::string& ShortText() {
    static const std::string s_text = std::string("\xD6\xD0\xCE\xC4 score: 1234 ") + "\xD6\xD0\xCE\xC4";
    return s_text;
}

void Utf8_Reference_iconv(benchmark::State& state) {
    iconv_t cd = iconv_open("utf-8", "GBK");
    char out[256];
    for (auto _ : state) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(ShortText().data());
        size_t inLeft = ShortText().size();
        char* pOut = out;
        size_t outLeft = sizeof(out);
        iconv(cd, &in, &inLeft, &pOut, &outLeft);
        *pOut = '\0';
        benchmark::DoNotOptimize(out);
    }
    iconv_close(cd);
}

void Utf8_FromAnsi(benchmark::State& state) {
    const StringT<char> strText(ShortText());
    for (auto _ : state) benchmark::DoNotOptimize(Vx::Utf8::FromAnsi(strText).data());
}

// One large conversion first (arg: its size in MiB), then short ones.
void Utf8_FromAnsiAfterLarge(benchmark::State& state) {
    Vx::Utf8::FromAnsi(StringT<char>(std::string((size_t)state.range(0) << 20, 'a')));
    const StringT<char> strText(ShortText());
    for (auto _ : state) benchmark::DoNotOptimize(Vx::Utf8::FromAnsi(strText).data());
}

BENCHMARK(Utf8_Reference_iconv);
BENCHMARK(Utf8_FromAnsi);
BENCHMARK(Utf8_FromAnsiAfterLarge)->Arg(50);

void PrintSummary(const rzbench::CRatioReporter& r) {
    r.TimeRatio("Utf8_FromAnsi", "Utf8_Reference_iconv");
    r.TimeRatio("Utf8_FromAnsiAfterLarge/50", "Utf8_Reference_iconv", "(a 50 MiB conversion first)");
}

}  // namespace

int main(int argc, char** argv) {
    IVxMemery::CreateInstance("bench");
    return rzbench::RunWithRatios(argc, argv, PrintSummary);
}

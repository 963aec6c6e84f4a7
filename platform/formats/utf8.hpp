// UTF-8 repair: every text the engine takes from outside (replies, version files) passes here, so
// that what the app holds, shows and writes back is always valid UTF-8.
//
// Each maximal invalid subsequence becomes one U+FFFD, the replacement that .NET's decoder and the
// Unicode standard's recommended practice make, so a text reads the same here as in the program that
// wrote it: a lead byte followed by too few continuation bytes is one U+FFFD, and the byte that broke
// the sequence starts the next one. Overlong forms, surrogates and code points above U+10FFFF are
// invalid. Header-only so that the fuzz targets that compile single sources get it too.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

inline void AppendRepairedUtf8(std::string& out, std::string_view in)
{
    std::size_t i = 0;
    const std::size_t n = in.size();
    while (i < n) {
        const auto lead = static_cast<unsigned char>(in[i]);
        if (lead < 0x80) {
            out.push_back(static_cast<char>(lead));
            ++i;
            continue;
        }
        std::size_t continuations = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            continuations = 1;
        } else if (lead == 0xE0) {
            continuations = 2;
            low = 0xA0; // no overlong forms
        } else if (lead == 0xED) {
            continuations = 2;
            high = 0x9F; // no surrogates
        } else if (lead >= 0xE1 && lead <= 0xEF) {
            continuations = 2;
        } else if (lead == 0xF0) {
            continuations = 3;
            low = 0x90;
        } else if (lead >= 0xF1 && lead <= 0xF3) {
            continuations = 3;
        } else if (lead == 0xF4) {
            continuations = 3;
            high = 0x8F; // nothing above U+10FFFF
        } else {
            out.append(kReplacementCharacter);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool complete = true;
        for (std::size_t k = 0; k < continuations; ++k, ++j) {
            const unsigned char lo = k == 0 ? low : 0x80;
            const unsigned char hi = k == 0 ? high : 0xBF;
            if (j >= n || static_cast<unsigned char>(in[j]) < lo || static_cast<unsigned char>(in[j]) > hi) {
                complete = false;
                break;
            }
        }
        if (complete)
            out.append(in.substr(i, j - i));
        else
            out.append(kReplacementCharacter); // the failing byte starts the next sequence
        i = j;
    }
}

inline std::string RepairUtf8(std::string_view in)
{
    std::string out;
    out.reserve(in.size());
    AppendRepairedUtf8(out, in);
    return out;
}

} // namespace engine

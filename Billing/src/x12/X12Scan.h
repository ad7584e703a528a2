#pragma once
// Character scans of the segment library's hot paths: eight characters at a time where the processor has SSE2
// (every x86-64 one), one at a time elsewhere and for the last few. Segment texts are short, but every element of
// every segment passes through these.

#include <QChar>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace x12::scan {

#if defined(__SSE2__)
// Bit k set where character k of the eight at AText equals the one AChar stands for.
inline unsigned Matches(__m128i AText, __m128i AChar)
{
    return unsigned(_mm_movemask_epi8(_mm_packs_epi16(_mm_cmpeq_epi16(AText, AChar), _mm_setzero_si128())));
}
inline __m128i Load(const QChar *AText) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(AText)); }
inline __m128i Splat(QChar AChar) { return _mm_set1_epi16(short(AChar.unicode())); }
#endif

// Bit set in the lane of each 16-bit lane of AWord (four characters) that equals AChar: only whether any is set
// is exact, which is all the callers ask.
inline std::uint64_t LaneMatches(std::uint64_t AWord, QChar AChar)
{
    constexpr std::uint64_t Ones = 0x0001000100010001u, Highs = 0x8000800080008000u;
    const std::uint64_t x = AWord ^ (Ones * AChar.unicode());
    return (x - Ones) & ~x & Highs;
}

// True when any of the ASize characters equals A, B or C. Texts of four characters and more are read in words of
// four or eight, the last word overlapping the one before, so that nothing is read past the text.
inline bool ContainsAny(const QChar *AText, qsizetype ASize, QChar A, QChar B, QChar C)
{
#if defined(__SSE2__)
    if (ASize >= 8) {
        const __m128i a = Splat(A), b = Splat(B), c = Splat(C);
        const auto any = [&](qsizetype k) {
            const __m128i v = Load(AText + k);
            return _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, a), _mm_cmpeq_epi16(v, b)),
                                                  _mm_cmpeq_epi16(v, c)))
                   != 0;
        };
        for (qsizetype k = 0; k + 8 < ASize; k += 8)
            if (any(k)) return true;
        return any(ASize - 8);
    }
#endif
    if (ASize >= 4) {
        const auto any = [&](qsizetype k) {
            std::uint64_t w;
            std::memcpy(&w, AText + k, sizeof w);
            return (LaneMatches(w, A) | LaneMatches(w, B) | LaneMatches(w, C)) != 0;
        };
        for (qsizetype k = 0; k + 4 < ASize; k += 4)
            if (any(k)) return true;
        return any(ASize - 4);
    }
    for (qsizetype k = 0; k < ASize; ++k)
        if (AText[k] == A || AText[k] == B || AText[k] == C) return true;
    return false;
}

// The positions of ASeparator before the first ATerminator, into AAt (at most AMost of them), and the
// terminator's position: false when there are more separators than that. AEnd is ASize without a terminator.
inline bool SeparatorsUpTo(const QChar *AText, qsizetype ASize, QChar ASeparator, QChar ATerminator, qsizetype *AAt,
                           int AMost, int &ACount, qsizetype &AEnd)
{
    ACount = 0;
    qsizetype k = 0;
#if defined(__SSE2__)
    if (ASize >= 8) {
        const __m128i s = Splat(ASeparator), t = Splat(ATerminator);
        // The eight characters from ABase on, less the first ASeen of them; 1 when the terminator is among them,
        // -1 for too many separators, 0 to go on.
        const auto block = [&](qsizetype ABase, unsigned ASeen) {
            const __m128i v = Load(AText + ABase);
            const unsigned fresh = ~((1u << ASeen) - 1);
            unsigned seps = Matches(v, s) & fresh;
            const unsigned term = Matches(v, t) & fresh;
            if (term) seps &= (term & (0u - term)) - 1;
            for (; seps; seps &= seps - 1) {
                if (ACount >= AMost) return -1;
                AAt[ACount++] = ABase + std::countr_zero(seps);
            }
            if (!term) return 0;
            AEnd = ABase + std::countr_zero(term);
            return 1;
        };
        for (; k + 8 <= ASize; k += 8)
            if (const int r = block(k, 0)) return r > 0;
        if (k < ASize)
            if (const int r = block(ASize - 8, unsigned(k - (ASize - 8)))) return r > 0;
        AEnd = ASize;
        return true;
    }
#endif
    for (; k < ASize; ++k) {
        if (AText[k] == ASeparator) {
            if (ACount >= AMost) return false;
            AAt[ACount++] = k;
        } else if (AText[k] == ATerminator) {
            break;
        }
    }
    AEnd = k;
    return true;
}

} // namespace x12::scan

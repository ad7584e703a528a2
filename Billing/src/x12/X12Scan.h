#pragma once
// Character scans of the segment library's hot paths: eight characters at a time where the processor has SSE2
// (every x86-64 one), one at a time elsewhere and for the last few. Segment texts are short, but every element of
// every segment passes through these.

#include <QChar>
#include <bit>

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

// True when any of the ASize characters equals A, B or C.
inline bool ContainsAny(const QChar *AText, qsizetype ASize, QChar A, QChar B, QChar C)
{
    qsizetype k = 0;
#if defined(__SSE2__)
    const __m128i a = Splat(A), b = Splat(B), c = Splat(C);
    for (; k + 8 <= ASize; k += 8) {
        const __m128i v = Load(AText + k);
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, a), _mm_cmpeq_epi16(v, b)),
                                         _mm_cmpeq_epi16(v, c));
        if (_mm_movemask_epi8(hit)) return true;
    }
#endif
    for (; k < ASize; ++k)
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
    const __m128i s = Splat(ASeparator), t = Splat(ATerminator);
    for (; k + 8 <= ASize; k += 8) {
        const __m128i v = Load(AText + k);
        unsigned seps = Matches(v, s);
        const unsigned term = Matches(v, t);
        if (term) seps &= (term & (0u - term)) - 1;
        for (; seps; seps &= seps - 1) {
            if (ACount >= AMost) return false;
            AAt[ACount++] = k + std::countr_zero(seps);
        }
        if (term) {
            AEnd = k + std::countr_zero(term);
            return true;
        }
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

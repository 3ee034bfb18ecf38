/*
 * Compares and vets version texts split at dots. isNewerVersion walks both sets of pieces in
 * pairs, comparing all-digit pairs by value through compareNumbers and any other pair as text.
 * isPlausibleVersion checks each piece's leading digits and the characters after them against
 * fixed limits.
 */
#include "updates/VersionCompare.h"

namespace halvex::updates
{
namespace
{
bool isDigits (const juce::String& s)
{
    return s.isNotEmpty() && s.containsOnly ("0123456789");
}

// Compares two texts of digits by the numbers they spell, whatever their length.
int compareNumbers (const juce::String& a, const juce::String& b)
{
    auto strip = [] (const juce::String& s)
    {
        auto t = s.trimCharactersAtStart ("0");
        // Leading zeros go so that the lengths compare as magnitudes; an all-zero text becomes
        // "0". For example, "007" against "10" gives "7" against "10", and the shorter one is
        // smaller, so the result is -1.
        return t.isEmpty() ? juce::String ("0") : t;
    };

    const auto x = strip (a);
    const auto y = strip (b);

    if (x.length() != y.length())
        return x.length() < y.length() ? -1 : 1;

    return x.compare (y);
}

juce::StringArray piecesOf (const juce::String& version)
{
    juce::StringArray pieces;
    pieces.addTokens (version.trim(), ".", "");
    return pieces;
}
} // namespace

bool isNewerVersion (const juce::String& latest, const juce::String& current)
{
    if (latest.isEmpty() || current.isEmpty())
        return false;

    const auto a = piecesOf (latest);
    const auto b = piecesOf (current);

    for (int i = 0; i < juce::jmax (a.size(), b.size()); ++i)
    {
        const auto x = a[i].trim(); // StringArray answers "" past its end
        const auto y = b[i].trim();

        // A missing piece reads as "", which is not digits, so the pair compares as text. For
        // "1.2.0" against "1.2", "0" sorts above "", so the first is newer.
        const auto order = isDigits (x) && isDigits (y) ? compareNumbers (x, y) : x.compare (y);

        if (order != 0)
            return order > 0;
    }

    return false;
}

bool isPlausibleVersion (const juce::String& text)
{
    if (text.isEmpty() || text.length() > maxVersionLength)
        return false;

    juce::StringArray pieces;
    pieces.addTokens (text, ".", "");

    if (pieces.size() > maxVersionPieces)
        return false;

    for (const auto& piece : pieces)
    {
        int digits = 0;

        while (digits < piece.length() && piece[digits] >= '0' && piece[digits] <= '9')
            ++digits;

        // A piece must open with one to nine digits, so "v1" and a ten-digit run both fail.
        if (digits == 0 || digits > 9)
            return false;

        for (int i = digits; i < piece.length(); ++i)
        {
            const auto c = piece[i];
            const auto ok =
                (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';

            if (!ok)
                return false;
        }
    }

    return true;
}
} // namespace halvex::updates

#pragma once
// The progression tables that the publisher's remote config can retune: star-separated number
// lists ("18*25*38") with built-in defaults. A list that doesn't parse, or that is too short for
// the tables that index it, falls back to its default with a warning, so a remote value can
// never crash the game or index past a table.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class RemoteConfig;
}

namespace Corvane::Core {

struct RemoteTable {
    const char* key;
    const char* defaultText;
    bool integers;        // parsed as integers (stored as floats where the table is of floats)
    size_t minimumCount;  // entries the game indexes at the most, plus one
    // Every entry must lie in [minimum, maximum]: far beyond anything a designer would tune, and
    // small enough that the sums and products the game makes of an entry stay in range.
    double minimum;
    double maximum;
};

namespace RemoteLists {

// Heights and elevations are stair counts; health and damage are multipliers; money is dollars a
// coin gives.
inline constexpr RemoteTable WeaponEvolveHeight{
    "WeaponEvolveHeight", "18*25*38*47*58*65*76*85*95*105*115*125*135*140*150", true, 15, 0, 1e6};
// Read by walking them, never indexed past their length: any list of one entry or more will do.
inline constexpr RemoteTable ExtraHealthElevation{
    "ExtraHealthElevation", "5*10*15*20*25*30*35*40*45*50*55*60*65*70*75", false, 1, 0, 1e6};
inline constexpr RemoteTable EnemyHealthIncrease{
    "EnemyHealthIncrease", "0*1*1.45*1.9*2.3*2.5*2.6*2.8*3*3.3*3.6*4.2*4.5*5", false, 1, 0, 1e4};
// Indexed by the elevation step: GameData asks for one entry per elevation threshold.
inline constexpr RemoteTable MoneyIncrease{
    "MoneyIncrease", "2*3*4*5*6*7*8*9*10*11*12*13*14*15*16", true, 1, 0, 1e6};
inline constexpr RemoteTable WeaponDamageValues{
    "WeaponDamageValues", "1*1.2*2*4*6*8*9*10*12*15*16*20*22*25", false, 14, 0, 1e4};

// Splits at every '*' (empty pieces kept) and parses each piece: integers with an optional sign,
// or numbers with '.' as the decimal point whatever the locale; white space around a piece is
// allowed. False, with `error` naming the piece, when one doesn't parse.
bool Parse(std::string_view text, bool integers, std::vector<double>& out, std::string& error);

// Why the remote `text` for `table` can't be used as a whole ("entry 3 (-5) is out of range
// 0..1e+06"): it doesn't parse, has fewer than `minimumCount` entries (or the table's own minimum),
// or an entry lies outside the table's range. Nothing when it can, with the entries in `out`.
std::optional<std::string> Fault(std::string_view text, const RemoteTable& table, size_t minimumCount,
                                 std::vector<double>& out);

// The list for `table` from the remote config (or its default when there is none, when the
// remote text doesn't parse, when it has fewer than `minimumCount` entries, or when an entry is
// outside the table's range).
std::vector<double> Read(const platform::RemoteConfig* remote, const RemoteTable& table,
                         size_t minimumCount = 0);

std::vector<float> ReadFloats(const platform::RemoteConfig* remote, const RemoteTable& table,
                              size_t minimumCount = 0);
std::vector<int> ReadInts(const platform::RemoteConfig* remote, const RemoteTable& table,
                          size_t minimumCount = 0);

}  // namespace RemoteLists
}  // namespace Corvane::Core

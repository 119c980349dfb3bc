/*
 * Builds a playable game folder from a generated world and a sample game folder. WriteGameFolder
 * has CutCountries divide the land into country plans with a capital and provinces, then
 * NameCountries adds names, tags and colours, and only then are files written: first the copy of
 * the sample, then the generated map, texts and country files. The random choices made here come
 * from Draw, keyed by the seed, an index and a salt, so no choice depends on how many were made
 * before it. A country's place in the vector is its index throughout, so the plans must keep their
 * order once they are named.
 */
#include "tools/gameworld.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "morvanelib/tokens/keywordregistry.h"
#include "tools/provinceflood.h"
#include "tools/world.h"

namespace fs = std::filesystem;

namespace {

// What the world generates in place of the sample's own, as paths relative
// to the game folder; and what a played game leaves in it.
const char* const kNotCopied[] = {
    "map", "history", "events", "decisions", "missions", "tutorial", "mod", "save games", "logs",
    "settings.txt", "gameplaysettings.txt", "common/countries", "common/countries.txt",
    "common/country_colors.txt", "common/bookmarks.txt", "common/triggered_modifiers.txt",
    "localisation/countries.csv", "localisation/map.csv", "gfx/flags", "units/models",
};

// Lloyd rounds that move each country's capital to the middle of its land
// and grow the countries again around the capitals.
const int kCentringRounds = 3;
// A country's divisions: a few, and one more for every few provinces.
const int kBaseDivisions = 2;
const int kProvincesPerDivision = 3;

// Governments with an ideology that may lead them, and the national unity,
// neutrality and alignment of such a country.
struct CPolitics
{
    const char* government;
    const char* ideology;
    int unity;
    int neutrality;
    int alignmentX;
    int alignmentY;
};

// GetPolitics takes the rows in turn by country index, so the eighth country gets the first row
// again. The six cultures below are dealt the same way, which makes the pairing of culture and
// politics repeat after 42 countries.
const CPolitics kPolitics[] = {
    {"constitutional_democracy", "social_democrat", 65, 80, 2, 26},
    {"constitutional_monarchy", "social_conservative", 70, 90, -8, 60},
    {"authoritarian_regime", "paternal_autocrat", 60, 85, -2, 110},
    {"absolute_monarchy", "paternal_autocrat", 50, 80, -2, 110},
    {"fascist_dictatorship", "fascistic", 75, 40, -71, 150},
    {"communist_state", "stalinist", 80, 50, 71, 150},
    {"constitutional_democracy", "market_liberal", 80, 95, 2, 26},
};

const char* const kCultures[] = {"WesternGfx", "CentralGfx", "NordicGfx",
                                 "MediterraneanGfx", "BalkanGfx", "SlavicGfx"};

// Syllables must be plain lower-case letters: Capitalised and Upper shift each letter by the
// distance from 'a' to 'A' without checking it.
const char* const kSyllables[] = {"ka", "lo", "ve", "dra", "mir", "sa", "tor", "bel", "ar", "ost",
                                  "va", "ne", "ri", "gal", "un", "dor", "pe", "su", "lin", "zar",
                                  "mon", "ta", "ur", "el", "fa", "gor", "hi", "ja", "ko", "ra",
                                  "sel", "vin", "tre", "bo", "cal", "den"};
// A name's ending with the ending of its adjective.
const std::pair<const char*, const char*> kCountryEndings[] = {
    {"ia", "ian"},   {"land", "lander"}, {"ar", "ari"},    {"ora", "oran"},
    {"istan", "istani"}, {"ene", "enian"}, {"avia", "avian"}, {"ium", "ian"},
};
// The flags' size in pixels, as the sample's.
const int kFlagWidth = 93;
const int kFlagHeight = 64;

// Filled in two steps: CutCountries sets the capital and the provinces, NameCountries the rest.
// Provinces of small land pieces that join the country later are appended at the end, after those
// sorted by distance, so the capital stays first.
struct CCountryPlan
{
    std::string tag;
    std::string name;
    std::string adjective;
    int capital = 0;
    // The capital first, then by distance from it.
    std::vector<int> provinces;
    std::uint8_t colour[3] = {};
};

// The third argument is a salt that keeps the draws for one country or province apart. A new kind
// of choice needs a salt that is not used yet for the same index, or it will follow the older
// choice; changing a salt changes the worlds that existing seeds give.
std::uint32_t Draw(std::uint32_t seed, int a, int b)
{
    return HashPixel(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b), seed);
}

// Land provinces with their land neighbours, in id order.
class CLandGraph
{
public:
    // The lists are indexed by province id, with an empty one for id 0. Pairs that touch water are
    // dropped, so water provinces have empty lists too and no spread crosses the sea.
    explicit CLandGraph(const CWorld& world) : m_neighbours(world.provinces.size())
    {
        for (const auto& [a, b] : FindTouchingProvinces(world)) {
            if (IsLand(world, a) && IsLand(world, b)) {
                m_neighbours[a].push_back(b);
                m_neighbours[b].push_back(a);
            }
        }
    }

    static bool IsLand(const CWorld& world, int id) { return id > 0 && world.provinces[id].kind == EWorldKind::kLand; }
    int GetSize() const { return static_cast<int>(m_neighbours.size()); }

    // Hops from the nearest start through provinces whose label is the
    // label given, -1 where none leads; nearest[id] is the index of the
    // start whose spread reached the province first.
    std::vector<int> Spread(const std::vector<int>& starts, const std::vector<int>& labels, int label,
                            std::vector<int>* nearest = nullptr) const
    {
        // A breadth-first search from all the starts at once. The starts themselves are not
        // checked against the label, and they must differ, since a repeated one would take the
        // index of its last mention.
        std::vector<int> hops(m_neighbours.size(), -1);
        if (nearest)
            nearest->assign(m_neighbours.size(), -1);
        std::vector<int> queue;
        for (std::size_t index = 0; index < starts.size(); ++index) {
            hops[starts[index]] = 0;
            if (nearest)
                (*nearest)[starts[index]] = static_cast<int>(index);
            queue.push_back(starts[index]);
        }
        // The queue grows while it is read, so it is walked by index; an iterator would be lost
        // when the vector reallocates.
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const int id = queue[head];
            for (int other : m_neighbours[id]) {
                // The first visit stands, and since the queue hands out provinces in order of
                // hops, that visit is also the shortest way. A province equally far from two
                // starts goes to the one whose spread comes first in the queue.
                if (hops[other] >= 0 || labels[other] != label)
                    continue;
                hops[other] = hops[id] + 1;
                if (nearest)
                    (*nearest)[other] = (*nearest)[id];
                queue.push_back(other);
            }
        }
        return hops;
    }

private:
    std::vector<std::vector<int>> m_neighbours;
};

// The connected pieces of land, each in id order, ordered by their first id;
// labels[id] is the piece of a land province, -1 for water.
std::vector<std::vector<int>> FindLandPieces(const CWorld& world, const CLandGraph& graph, std::vector<int>& labels)
{
    // Gives all land the one label 0, so that Spread can run over any land while the pieces are
    // still unknown.
    std::vector<int> onLand(graph.GetSize(), -1);
    for (int id = 1; id < graph.GetSize(); ++id)
        onLand[id] = CLandGraph::IsLand(world, id) ? 0 : -1;
    labels.assign(graph.GetSize(), -1);
    std::vector<std::vector<int>> pieces;
    for (int id = 1; id < graph.GetSize(); ++id) {
        if (onLand[id] < 0 || labels[id] >= 0)
            continue;
        const std::vector<int> hops = graph.Spread({id}, onLand, 0);
        std::vector<int> piece;
        // The scan can begin at id: a lower id of the same piece would have been met earlier in
        // the outer loop and would have labelled this province already.
        for (int other = id; other < graph.GetSize(); ++other) {
            if (hops[other] >= 0) {
                labels[other] = static_cast<int>(pieces.size());
                piece.push_back(other);
            }
        }
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

// How many countries each piece takes: each in turn to the piece of the
// most land per country (D'Hondt), never more than a piece has provinces;
// the larger piece on a tie, then the earlier.
std::vector<int> ShareCountries(const std::vector<std::vector<int>>& pieces, int countries)
{
    // With pieces of 10 and 4 provinces and three countries, the first two go to the larger piece
    // (10 against 4, then 5 against 4). For the third, beats compares 4 * 3 = 12 with 10 * 1 = 10,
    // so the smaller piece takes it and the shares are 2 and 1.
    std::vector<std::size_t> shares(pieces.size(), 0);
    // size / (share + 1) compared without division.
    const auto beats = [&](std::size_t a, std::size_t b) {
        const std::size_t left = pieces[a].size() * (shares[b] + 1);
        const std::size_t right = pieces[b].size() * (shares[a] + 1);
        return left > right || (left == right && pieces[a].size() > pieces[b].size());
    };
    for (int left = countries; left > 0; --left) {
        std::size_t best = pieces.size();
        for (std::size_t piece = 0; piece < pieces.size(); ++piece) {
            // The value pieces.size() stands for no piece found yet. A piece whose share equals
            // its size is passed over, which is what lets CutPiece find a different capital for
            // each country.
            if (pieces[piece].size() > shares[piece] && (best == pieces.size() || beats(piece, best)))
                best = piece;
        }
        // Reached when each piece has as many countries as provinces, and at once when there is no
        // land.
        if (best == pieces.size())
            throw std::runtime_error("the world has fewer land provinces than countries");
        ++shares[best];
    }
    return std::vector<int>(shares.begin(), shares.end());
}

// The province of the area from which the farthest one is nearest, the
// lowest id on a tie.
int FindMiddle(const CLandGraph& graph, const std::vector<int>& area, const std::vector<int>& labels, int label)
{
    // Runs one spread per province of the area and keeps the one with the smallest greatest
    // distance: in a row of five the reaches are 4, 3, 2, 3, 4, so the third wins. The area must
    // be contiguous under its label, or the unreached -1 would be ignored by the maximum. A tie
    // keeps the earlier entry of the area; CutPiece lists the present capital first, so a capital
    // that is already a middle stays where it is.
    int best = area.front();
    int bestReach = -1;
    for (int id : area) {
        const std::vector<int> hops = graph.Spread({id}, labels, label);
        int reach = 0;
        for (int other : area)
            reach = std::max(reach, hops[other]);
        if (bestReach < 0 || reach < bestReach) {
            best = id;
            bestReach = reach;
        }
    }
    return best;
}

// Cuts a piece of land into count contiguous areas around capitals spread
// over it: the first farthest from the piece's first province, each next
// farthest from those chosen; then each capital moves to the middle of its
// area and the areas grow again.
std::vector<std::vector<int>> CutPiece(const CLandGraph& graph, const std::vector<int>& piece,
                                       const std::vector<int>& labels, int label, int count)
{
    // Only a strictly greater distance replaces the best, so a tie goes to the province that comes
    // first in the piece, the one with the lowest id.
    const auto farthest = [&](const std::vector<int>& hops) {
        int best = piece.front();
        for (int id : piece) {
            if (hops[id] > hops[best])
                best = id;
        }
        return best;
    };
    // For a row of provinces 1 to 5 and a count of 2, the province farthest from 1 is 5, and the
    // one farthest from 5 is 1. The first growth gives 5, 4, 3 and 1, 2; province 3 is two hops
    // from both and goes to the earlier capital. Centring then moves the first capital to 4 and
    // leaves the second at 1, and later rounds change nothing.
    std::vector<int> capitals{farthest(graph.Spread({piece.front()}, labels, label))};
    while (static_cast<int>(capitals.size()) < count)
        capitals.push_back(farthest(graph.Spread(capitals, labels, label)));
    std::vector<std::vector<int>> areas;
    // The loop runs once more than there are centring rounds. The last pass only grows the areas,
    // so that those returned belong to the final capitals and not to the ones before them.
    for (int round = 0; round <= kCentringRounds; ++round) {
        std::vector<int> nearest;
        const std::vector<int> hops = graph.Spread(capitals, labels, label, &nearest);
        areas.assign(capitals.size(), {});
        std::vector<int> byDistance = piece;
        // Sorting by hops puts each capital, the only province of its area at distance 0, at the
        // front, where CutCountries looks for it. The sort is stable, so provinces at the same
        // distance stay in id order.
        std::stable_sort(byDistance.begin(), byDistance.end(), [&](int a, int b) { return hops[a] < hops[b]; });
        for (int id : byDistance)
            areas[nearest[id]].push_back(id);
        if (round == kCentringRounds)
            break;
        // With a label for each area, the distances FindMiddle measures run inside that area and
        // take no short cut through a neighbouring one.
        std::vector<int> areaLabels(graph.GetSize(), -1);
        for (std::size_t index = 0; index < areas.size(); ++index) {
            for (int id : areas[index])
                areaLabels[id] = static_cast<int>(index);
        }
        for (std::size_t index = 0; index < areas.size(); ++index)
            capitals[index] = FindMiddle(graph, areas[index], areaLabels, static_cast<int>(index));
    }
    return areas;
}

// The mean pixel of each province.
std::vector<std::pair<long long, long long>> FindCentres(const CWorld& world)
{
    std::vector<std::pair<long long, long long>> sums(world.provinces.size());
    std::vector<long long> counts(world.provinces.size(), 0);
    for (int y = 0; y < world.height; ++y) {
        for (int x = 0; x < world.width; ++x) {
            const int id = world.ids[world.GetIndex(x, y)];
            sums[id].first += x;
            sums[id].second += y;
            ++counts[id];
        }
    }
    // Sums become means, rounded down to whole pixels. A province without a pixel is left at 0, 0,
    // which avoids a division by zero.
    for (std::size_t id = 0; id < sums.size(); ++id) {
        if (counts[id] > 0)
            sums[id] = {sums[id].first / counts[id], sums[id].second / counts[id]};
    }
    return sums;
}

// Land too small for a country of its own goes to the country whose
// capital lies nearest.
void AddToNearestCountries(const CWorld& world, const std::vector<int>& provinces, std::vector<CCountryPlan>& countries)
{
    const std::vector<std::pair<long long, long long>> centres = FindCentres(world);
    for (int id : provinces) {
        std::size_t best = 0;
        long long bestDistance = -1;
        // Distance is measured straight across the map in squared pixels, because hops through the
        // land graph cannot reach a separate piece. The first country wins a tie. The list must
        // not be empty, since countries[best] is used without a check; CutCountries makes sure of
        // that.
        for (std::size_t index = 0; index < countries.size(); ++index) {
            const auto& capital = centres[countries[index].capital];
            const long long dx = capital.first - centres[id].first;
            const long long dy = capital.second - centres[id].second;
            if (bestDistance < 0 || dx * dx + dy * dy < bestDistance) {
                best = index;
                bestDistance = dx * dx + dy * dy;
            }
        }
        countries[best].provinces.push_back(id);
    }
}

std::vector<CCountryPlan> CutCountries(const CWorld& world, int count)
{
    const CLandGraph graph(world);
    std::vector<int> labels;
    const std::vector<std::vector<int>> pieces = FindLandPieces(world, graph, labels);
    const std::vector<int> shares = ShareCountries(pieces, count);
    std::vector<CCountryPlan> countries;
    for (std::size_t piece = 0; piece < pieces.size(); ++piece) {
        if (shares[piece] == 0)
            continue;
        for (std::vector<int>& area : CutPiece(graph, pieces[piece], labels, static_cast<int>(piece), shares[piece])) {
            CCountryPlan country;
            // The capital is read before the area is moved away, as the moved-from vector can no
            // longer be relied on to hold it.
            country.capital = area.front();
            country.provinces = std::move(area);
            countries.push_back(std::move(country));
        }
    }
    if (countries.empty())
        throw std::runtime_error("the world has no land for a country");
    // Pieces without a country are gathered only after the loop above, so that each of them is
    // compared with all the capitals and not just with those of earlier pieces.
    std::vector<int> orphans;
    for (std::size_t piece = 0; piece < pieces.size(); ++piece) {
        if (shares[piece] == 0)
            orphans.insert(orphans.end(), pieces[piece].begin(), pieces[piece].end());
    }
    AddToNearestCountries(world, orphans, countries);
    return countries;
}

std::string Capitalised(std::string text)
{
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

// Each salt owns eight consecutive draws, so words with neighbouring salts share none as long as
// they have at most eight syllables. Salt 41 with two syllables uses draws 328 and 329. A word of
// zero syllables would be empty, which Capitalised cannot take.
std::string MakeWord(std::uint32_t seed, int index, int salt, int syllables)
{
    std::string word;
    for (int syllable = 0; syllable < syllables; ++syllable)
        word += kSyllables[Draw(seed, index, salt * 8 + syllable) % std::size(kSyllables)];
    return word;
}

// The name and its adjective.
std::pair<std::string, std::string> MakeCountryName(std::uint32_t seed, int index, int attempt)
{
    // One or two syllables make the stem, and one drawn row supplies both endings, so the name and
    // the adjective always match: the stem "Dra" with the second row gives "Draland" and
    // "Dralander".
    const int syllables = 1 + static_cast<int>(Draw(seed, index, 100 + attempt) % 2);
    const auto& [ending, adjective] = kCountryEndings[Draw(seed, index, 200 + attempt) % std::size(kCountryEndings)];
    const std::string stem = Capitalised(MakeWord(seed, index, attempt, syllables));
    return {stem + ending, stem + adjective};
}

std::string MakePersonName(std::uint32_t seed, int index, int person)
{
    return Capitalised(MakeWord(seed, index, 40 + person, 2)) + " " +
           Capitalised(MakeWord(seed, index, 50 + person, 3));
}

std::string Upper(std::string text)
{
    for (char& letter : text)
        letter = static_cast<char>(letter - 'a' + 'A');
    return text;
}

// A tag no other country has and no keyword of the game's files spells:
// the name's first letter with two later ones, else three letters counted
// from the country's index.
std::string MakeTag(const std::string& name, int index, std::set<std::string>& taken)
{
    // Tests a tag and reserves it in one step, so a tag that was accepted cannot be handed out
    // again. It asks FindKeywordId, and WriteGameFolder calls InitKeywordTree before any country
    // is named.
    const auto take = [&](const std::string& tag) {
        if (taken.count(tag) || FindKeywordId(tag.c_str()) || tag == "XXX" || tag == "REB")
            return false;
        taken.insert(tag);
        return true;
    };
    std::string lower = name;
    for (char& letter : lower)
        letter = static_cast<char>(letter >= 'A' && letter <= 'Z' ? letter - 'A' + 'a' : letter);
    // The letters keep the order they have in the name. "Miria" is tried as MIR, MII, MIA, MRI,
    // MRA and then MIA again.
    for (std::size_t second = 1; second < lower.size(); ++second) {
        for (std::size_t third = second + 1; third < lower.size(); ++third) {
            const std::string tag = Upper(std::string{lower[0], lower[second], lower[third]});
            if (take(tag))
                return tag;
        }
    }
    // The number is written with three letters in base 26: index 30 gives ABE, and the next try,
    // 37, gives ABL. As 7 has no factor in common with 26, the steps pass through all 17576 tags
    // before one comes round again.
    for (int number = index;; number += 7) {
        const std::string tag{static_cast<char>('A' + number / 676 % 26), static_cast<char>('A' + number / 26 % 26),
                              static_cast<char>('A' + number % 26)};
        if (take(tag))
            return tag;
    }
}

// Hues spread around the circle, the shade and depth varied by the seed.
void MakeColour(std::uint32_t seed, int index, std::uint8_t* colour)
{
    // Steps of 137 degrees put neighbouring indices far apart, and no hue returns within 360
    // countries. Index 1 has hue 137, in sector 2 and 17 degrees into it; with a value of 200 and
    // a low of 100, rising is 100 + 100 * 17 / 60 = 128, so the colour is red 100, green 200, blue
    // 128.
    const int hue = index * 137 % 360;
    const int value = 150 + static_cast<int>(Draw(seed, index, 300) % 80);
    const int low = value * (30 + static_cast<int>(Draw(seed, index, 301) % 40)) / 100;
    const int rising = low + (value - low) * (hue % 60) / 60;
    const int falling = value - (value - low) * (hue % 60) / 60;
    const int sector = hue / 60;
    const int red[] = {value, falling, low, low, rising, value};
    const int green[] = {rising, value, value, falling, low, low};
    const int blue[] = {low, low, rising, value, value, falling};
    colour[0] = static_cast<std::uint8_t>(red[sector]);
    colour[1] = static_cast<std::uint8_t>(green[sector]);
    colour[2] = static_cast<std::uint8_t>(blue[sector]);
}

// The tags taken are those of the sample's countries, which its scripts
// may name.
void NameCountries(std::uint32_t seed, std::set<std::string> tags, std::vector<CCountryPlan>& countries)
{
    // The tags are passed by value: the set starts with the sample's tags and gains each new one,
    // while the caller's set is left alone.
    std::set<std::string> names;
    for (std::size_t index = 0; index < countries.size(); ++index) {
        CCountryPlan& country = countries[index];
        const int number = static_cast<int>(index);
        // The insertion is part of the test. A fresh name goes into the set and ends the loop; a
        // repeated one is refused, and the next attempt draws from other salts.
        for (int attempt = 0; country.name.empty() || !names.insert(country.name).second; ++attempt)
            std::tie(country.name, country.adjective) = MakeCountryName(seed, number, attempt);
        country.tag = MakeTag(country.name, number, tags);
        MakeColour(seed, number, country.colour);
    }
}

// The shift lightens or darkens all three channels and the clamp keeps them within a byte's range:
// 200, 100, 128 with a shift of -50 gives "{ 150 50 78 }".
std::string ColourText(const std::uint8_t* colour, int shift)
{
    std::string text = "{";
    for (int channel = 0; channel < 3; ++channel)
        text += " " + std::to_string(std::clamp(colour[channel] + shift, 0, 255));
    return text + " }";
}

const CPolitics& GetPolitics(int index)
{
    return kPolitics[index % std::size(kPolitics)];
}

// Each country has a block of ten ids: 11 and 12 for index 0, 21 and 22 for index 1. A minister
// number above 9 would run into the next country's block.
int GetMinisterId(int index, int minister)
{
    return (index + 1) * 10 + minister;
}

// The positions are inserted as they stand, so the caller has to pass whole lines, indented and
// each with its line end. The ideology is that of the country's own politics.
std::string GetMinisterText(std::uint32_t seed, int index, int minister, const char* positions)
{
    return "\t" + std::to_string(GetMinisterId(index, minister)) + " = {\n\t\tname = \"" +
           MakePersonName(seed, index, minister) + "\"\n\t\tideology = " + GetPolitics(index).ideology +
           "\n\t\tloyalty = 0.800\n\t\tstart_date = 1920.1.1\n\t\tdeath_date = 1970.1.1\n" + positions + "\t}\n";
}

// The head_of_state and head_of_government lines near the end must name the ids of the ministers
// written above them, which is why both come from GetMinisterId. Minister 1 leads the state;
// minister 2 leads the government and is foreign minister as well.
std::string GetDefinitionText(std::uint32_t seed, int index, const CCountryPlan& country)
{
    const CPolitics& politics = GetPolitics(index);
    return "color = " + ColourText(country.colour, 0) + "\ngraphical_culture = " +
           kCultures[index % std::size(kCultures)] + "\nideology = " + politics.ideology +
           "\n\ndefault_templates = {\n\t" + country.tag +
           "_INFANTRY_DIVISION = { infantry_brigade infantry_brigade infantry_brigade artillery_brigade }\n}\n\n"
           "government = " + politics.government +
           "\nconscription_law = one_year_draft\neconomic_law = full_civilian_economy\n"
           "alignment = { position = { x = " + std::to_string(politics.alignmentX) + " y = " +
           std::to_string(politics.alignmentY) + " } }\n\nministers = {\n" +
           GetMinisterText(seed, index, 1, "\t\thead_of_state = ideological_crusader\n") +
           GetMinisterText(seed, index, 2,
                           "\t\thead_of_government = great_compromiser\n\t\tforeign_minister = great_compromiser\n") +
           "}\n\nhead_of_state = " + std::to_string(GetMinisterId(index, 1)) +
           "\nhead_of_government = " + std::to_string(GetMinisterId(index, 2)) +
           "\n\npopularity = { data = { 0 3 3 5 8 15 40 15 8 5 } }\n"
           "organization = { data = { 0 4 4 6 10 18 30 18 10 6 } }\n";
}

// Takes the same index as GetDefinitionText, so that the government and ideology agree in both
// files. The oob line names the file that WriteCountries puts into history/units.
std::string GetCountryHistoryText(int index, const CCountryPlan& country)
{
    const CPolitics& politics = GetPolitics(index);
    return "capital = " + std::to_string(country.capital) + "\ngovernment = " + politics.government +
           "\nideology = " + politics.ideology + "\nnational_unity = " + std::to_string(politics.unity) +
           "\nneutrality = " + std::to_string(politics.neutrality) + "\noob = " + country.tag + ".txt\n";
}

// A share of the provinces yields a good, from 1 to most.
std::string GoodLine(std::uint32_t seed, int id, int salt, int percent, const char* key, int most)
{
    // One draw settles both questions: its last two digits decide whether there is a yield, the
    // digits above them how much. A draw of 1723 with 30 percent and a most of 4 passes, as 23 is
    // below 30, and yields 1 + 17 % 4 = 2.
    const std::uint32_t draw = Draw(seed, id, salt);
    if (static_cast<int>(draw % 100) >= percent)
        return "";
    return std::string(key) + " = " + std::to_string(1 + static_cast<int>(draw / 100 % most)) + "\n";
}

// The capital is the country's seat of industry, with an air base and
// victory points; elsewhere industry, goods, manpower and infrastructure
// vary from province to province.
std::string GetProvinceHistoryText(std::uint32_t seed, int id, const CCountryPlan& country)
{
    const bool capital = id == country.capital;
    std::string text = "owner = " + country.tag + "\ncontroller = " + country.tag + "\nadd_core = " + country.tag + "\n";
    if (capital)
        text += "points = 5\nair_base = 2\nindustry = 6\n";
    // Leadership is kept in tenths, from 5 to 19, and written as whole part, point and remainder:
    // 13 becomes "1.3".
    const int leadership = 5 + static_cast<int>(Draw(seed, id, 400) % 15);
    text += "infrastructure = " + std::to_string(capital ? 7 : 3 + static_cast<int>(Draw(seed, id, 401) % 5)) +
            "\nmanpower = " + std::to_string(1 + static_cast<int>(Draw(seed, id, 402) % 5)) +
            "\nleadership = " + std::to_string(leadership / 10) + "." + std::to_string(leadership % 10) + "\n";
    // The capital already has its fixed industry line, so the drawn one is left out there to avoid
    // a second entry.
    if (!capital)
        text += GoodLine(seed, id, 403, 30, "industry", 4);
    return text + GoodLine(seed, id, 404, 35, "energy", 4) + GoodLine(seed, id, 405, 25, "metal", 3) +
           GoodLine(seed, id, 406, 20, "rare_materials", 2) + GoodLine(seed, id, 407, 5, "crude_oil", 3);
}

// Ten provinces give 2 + 10 / 3 = 5 divisions. The order of battle and the summary both count with
// this function, which keeps the reported total equal to what was written.
int CountDivisions(const CCountryPlan& country)
{
    return kBaseDivisions + static_cast<int>(country.provinces.size()) / kProvincesPerDivision;
}

// Divisions spread over the country's land, the first in the capital.
std::string GetOrderOfBattleText(const CCountryPlan& country)
{
    const int count = CountDivisions(country);
    std::string text;
    for (int division = 0; division < count; ++division) {
        // Spaces the divisions evenly over the list: five divisions on ten provinces stand at
        // places 0, 2, 4, 6 and 8. Place 0 is the capital. The place stays below the list's size
        // because division is below count; a country with fewer provinces than divisions has
        // several in one province.
        const std::size_t place = division * country.provinces.size() / count;
        text += "division = {\n\tname = \"" + std::to_string(division + 1) + ". " + country.adjective +
                " Division\"\n\tlocation = " + std::to_string(country.provinces[place]) +
                "\n\tregiment = { type = infantry_brigade }\n\tregiment = { type = infantry_brigade }\n";
        if (division % 2 == 0)
            text += "\tregiment = { type = artillery_brigade }\n";
        text += "}\n";
    }
    return text;
}

std::string GetBookmarksText(const std::vector<CCountryPlan>& countries)
{
    // Pointers are sorted in place of the plans, because the order of the plans is their index and
    // must not change. Countries of equal size stay in index order, and fewer than five are all
    // listed.
    std::vector<const CCountryPlan*> largest;
    for (const CCountryPlan& country : countries)
        largest.push_back(&country);
    std::stable_sort(largest.begin(), largest.end(), [](const CCountryPlan* a, const CCountryPlan* b) {
        return a->provinces.size() > b->provinces.size();
    });
    largest.resize(std::min<std::size_t>(largest.size(), 5));
    std::string text = "bookmark = {\n\tname = \"BOOKMARK_GENERATED\"\n\tdesc = \"BOOKMARK_GENERATED_DESC\"\n"
                       "\tdate = 1936.1.1\n";
    for (const CCountryPlan* country : largest)
        text += "\tcountry = " + country->tag + "\n";
    return text + "}\n";
}

// Three stripes of the country's colours, upright or across, as an
// uncompressed 32-bit picture whose first row is the top one.
std::string GetFlagPicture(std::uint32_t seed, int index, const std::uint8_t* colour)
{
    const bool upright = Draw(seed, index, 500) % 2 == 0;
    std::string picture{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The width comes before the height, each as two bytes with the low one first.
    for (int size : {kFlagWidth, kFlagHeight}) {
        picture += static_cast<char>(size & 255);
        picture += static_cast<char>(size >> 8);
    }
    picture += static_cast<char>(32);
    picture += static_cast<char>(0x28);
    for (int y = 0; y < kFlagHeight; ++y) {
        for (int x = 0; x < kFlagWidth; ++x) {
            // Whole-number division cuts the picture into thirds: columns 0 to 30, 31 to 61 and 62
            // to 92, or rows 0 to 21, 22 to 42 and 43 to 63. The middle stripe is lighter than the
            // country's colour, the last one darker.
            const int stripe = upright ? x * 3 / kFlagWidth : y * 3 / kFlagHeight;
            const int shift = stripe == 1 ? 60 : stripe == 2 ? -60 : 0;
            // The channels are written from last to first, blue, green, red, followed by a full
            // fourth byte.
            for (int channel = 2; channel >= 0; --channel)
                picture += static_cast<char>(std::clamp(colour[channel] + shift, 0, 255));
            picture += static_cast<char>(255);
        }
    }
    return picture;
}

// The tags of the sample's countries.
std::set<std::string> ReadSampleTags(const fs::path& sample)
{
    std::ifstream file(sample / "common" / "countries.txt", std::ios::binary);
    std::set<std::string> tags;
    std::string line;
    while (std::getline(file, line)) {
        // Only a line with a three-character tag at its very start and a space after it counts, so
        // comments, blank lines and indented lines are passed over. A file that cannot be opened
        // gives an empty set.
        if (line.size() > 4 && line[0] != '#' && line[3] == ' ')
            tags.insert(line.substr(0, 3));
    }
    return tags;
}

bool NamesAnyOf(const std::string& text, const std::set<std::string>& words)
{
    std::string word;
    // The added space closes the last word, which would otherwise never be looked up. Whole words
    // are compared, so a tag ABC is found in "tag = ABC" but not in "ABC_war".
    for (char letter : text + " ") {
        if (std::isalnum(static_cast<unsigned char>(letter)) || letter == '_') {
            word += letter;
            continue;
        }
        if (words.count(word))
            return true;
        word.clear();
    }
    return false;
}

// The sample's triggered modifiers but for those whose conditions name one
// of its countries, which the generated world does not have: each entry
// runs from the end of the one before to its closing brace.
std::string GetSampleTriggeredModifiers(const fs::path& sample)
{
    std::ifstream file(sample / "common" / "triggered_modifiers.txt", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const std::set<std::string> tags = ReadSampleTags(sample);
    std::string kept;
    std::size_t start = 0;
    int depth = 0;
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] == '{') {
            // An entry ends only where the depth returns to 0, so the nested blocks of its
            // conditions stay inside it. The text between two entries belongs to the later one: a
            // tag named in a comment above an entry drops that entry too.
            ++depth;
        } else if (text[index] == '}' && --depth == 0) {
            const std::string entry = text.substr(start, index + 1 - start);
            if (!NamesAnyOf(entry, tags))
                kept += entry;
            start = index + 1;
        }
    }
    // Keeps what follows the last closing brace. The start is at most the size of the text, which
    // substr accepts, so an empty file simply gives an empty result.
    return kept + text.substr(start);
}

void CopySample(const fs::path& sample, const fs::path& folder)
{
    const std::set<std::string> notCopied(std::begin(kNotCopied), std::end(kNotCopied));
    // The iterator is stepped by hand because skipping a folder needs a call on the iterator
    // itself. A folder comes before its contents, so it has been created by the time the files in
    // it are copied.
    for (auto entry = fs::recursive_directory_iterator(sample); entry != fs::recursive_directory_iterator(); ++entry) {
        const fs::path relative = entry->path().lexically_relative(sample);
        // generic_string writes forward slashes on each platform, which is the form the list of
        // skipped paths uses. Turning off the recursion keeps the walk out of a skipped folder;
        // without it, the files inside would still be copied, as their own paths are not in the
        // list.
        if (notCopied.count(relative.generic_string())) {
            entry.disable_recursion_pending();
            continue;
        }
        if (entry->is_directory())
            fs::create_directories(folder / relative);
        else
            fs::copy_file(entry->path(), folder / relative, fs::copy_options::overwrite_existing);
    }
}

// The sample's map texts without its province names and without the names
// the generated map gives anew.
std::string GetSampleMapTexts(const fs::path& sample, const CWorld& world)
{
    std::set<std::string> generated;
    for (const CWorldRegion& region : world.regions)
        generated.insert(region.key);
    for (const auto& [key, text] : world.texts)
        generated.insert(key);
    std::ifstream file(sample / "localisation" / "map.csv", std::ios::binary);
    std::string text = kLocalisationHeader;
    std::string line;
    // Drops the sample's header row, since the text already begins with kLocalisationHeader.
    std::getline(file, line);
    while (std::getline(file, line)) {
        const std::string key = line.substr(0, line.find(';'));
        // Only PROV followed by nothing but digits is a province name: PROV12 is dropped, while
        // PROV_X or PROV alone is kept. For a line without a semicolon the whole line is the key.
        const bool provinceName = key.size() > 4 && key.compare(0, 4, "PROV") == 0 &&
                                  key.find_first_not_of("0123456789", 4) == std::string::npos;
        if (!provinceName && !generated.count(key) && !key.empty())
            text += line + "\n";
    }
    return text;
}

// Files of a single country are written inside the loop, while the country list, the colours and
// the texts grow there and are written once after it. The file names have to match the references
// to them: the list points to countries/ and the tag, and the country's history names its order of
// battle by the tag.
void WriteCountries(std::uint32_t seed, const CWorld& world, const std::vector<CCountryPlan>& countries,
                    const fs::path& folder)
{
    std::string list = "# The generated countries: tag = definition file under common/.\n";
    std::string colours;
    std::string texts = kLocalisationHeader;
    for (std::size_t index = 0; index < countries.size(); ++index) {
        const CCountryPlan& country = countries[index];
        const int number = static_cast<int>(index);
        list += country.tag + " = \"countries/" + country.tag + ".txt\"\n";
        colours += country.tag + " = {\n\tcolor1 = " + ColourText(country.colour, 0) + "\n\tcolor2 = " +
                   ColourText(country.colour, -50) + "\n\tcolor3 = " + ColourText(country.colour, 50) + "\n}\n";
        texts += LocalisationRow(country.tag, country.name) + LocalisationRow(country.tag + "_ADJ", country.adjective);
        WriteTextFile((folder / "common" / "countries" / (country.tag + ".txt")).string(),
                      GetDefinitionText(seed, number, country));
        WriteTextFile((folder / "history" / "countries" / (country.tag + " - " + country.name + ".txt")).string(),
                      GetCountryHistoryText(number, country));
        WriteTextFile((folder / "history" / "units" / (country.tag + ".txt")).string(), GetOrderOfBattleText(country));
        WriteTextFile((folder / "gfx" / "flags" / (country.tag + ".tga")).string(),
                      GetFlagPicture(seed, number, country.colour));
        // Covers the provinces of joined small pieces as well, as they are in the same list, so
        // each land province gets an owner.
        for (int id : country.provinces) {
            const std::string name = std::to_string(id) + " - " + world.provinces[id].name + ".txt";
            WriteTextFile((folder / "history" / "provinces" / name).string(), GetProvinceHistoryText(seed, id, country));
        }
    }
    texts += LocalisationRow("BOOKMARK_GENERATED", "The Generated World") +
             LocalisationRow("BOOKMARK_GENERATED_DESC", "A world of " + std::to_string(countries.size()) +
                                                            " generated countries on the eve of war.");
    WriteTextFile((folder / "common" / "countries.txt").string(), list);
    WriteTextFile((folder / "common" / "country_colors.txt").string(), colours);
    WriteTextFile((folder / "common" / "bookmarks.txt").string(), GetBookmarksText(countries));
    WriteTextFile((folder / "localisation" / "countries.csv").string(), texts);
}

} // namespace

CGameWorldSummary WriteGameFolder(const CGameWorldSettings& settings, const std::string& folder)
{
    if (settings.countries < 1 || settings.countries > 1000)
        throw std::runtime_error("a world takes 1 to 1000 countries");
    // Files of another world left in the folder would be read with this one.
    if (fs::exists(folder) && !fs::is_empty(folder))
        throw std::runtime_error("the folder " + folder + " is not empty");
    if (!fs::is_directory(fs::path(settings.sampleFolder) / "common"))
        throw std::runtime_error("no game folder at " + settings.sampleFolder);
    // The keyword tree has to be set up before NameCountries, whose tags are checked against it.
    // Cutting and naming also come before CopySample, so a world with too little land throws
    // before the sample is copied.
    InitKeywordTree();
    const CWorld world = GenerateWorld(settings.map);
    const fs::path root(folder);
    const fs::path sample(settings.sampleFolder);
    std::vector<CCountryPlan> countries = CutCountries(world, settings.countries);
    NameCountries(settings.map.seed, ReadSampleTags(sample), countries);
    // The copy comes before the generated files, so that where both have a file the generated one
    // stands. The sample's own gameplaysettings.txt is among the paths left out, so a copy that
    // breaks off does not bring in the file that marks a whole folder.
    CopySample(sample, root);
    WriteWorldFiles(world, (root / "map").string(), (root / "localisation" / "provinces.csv").string());
    WriteTextFile((root / "localisation" / "map.csv").string(), GetSampleMapTexts(sample, world));
    WriteTextFile((root / "common" / "triggered_modifiers.txt").string(), GetSampleTriggeredModifiers(sample));
    WriteCountries(settings.map.seed, world, countries, root);
    // Written last: a folder that has it is whole.
    WriteTextFile((root / "gameplaysettings.txt").string(),
                  "# Game-play options of a new game, read as a saved game would be.\n"
                  "gameplaysettings = {\n\tsetgameplayoptions = { 2 }\n}\n");
    CGameWorldSummary summary;
    // Province ids start at 1, so the entry at index 0 is not counted.
    summary.provinces = static_cast<int>(world.provinces.size()) - 1;
    summary.countries = static_cast<int>(countries.size());
    for (const CCountryPlan& country : countries)
        summary.divisions += CountDivisions(country);
    return summary;
}

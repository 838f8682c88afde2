// The invented congregation of the demo.
#include "tools/demo_congregation.h"

#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "tools/demo_random.h"

namespace tools {
namespace {

// Builds the account records of an invented congregation, one household for each envelope number.
// Family names are repeated by their number of households, shuffled, and paired by position with
// the ordered envelope numbers; first names, address and giving are then filled in for each
// household. The family order, each household and the final record order have generators of their
// own, so extra draws in one place do not shift the others.
struct Family {
  std::string_view LastName;
  int Households;
};

// The households must add up to the number of envelopes, now 148, or the static_assert below stops
// the build. A family added here needs a household taken from another, or one more envelope. The
// last entries bring in apostrophes, blanks, hyphens, a full stop and a long name.
constexpr Family kFamilies[] = {
    {"Smith", 6},      {"Johnson", 5},   {"Williams", 4},  {"Brown", 4},      {"Miller", 4},
    {"Jones", 3},      {"Davis", 3},     {"Wilson", 3},    {"Anderson", 3},   {"Taylor", 2},
    {"Thomas", 2},     {"Moore", 2},     {"Martin", 2},    {"Jackson", 2},    {"Thompson", 2},
    {"White", 2},      {"Harris", 2},    {"Clark", 2},     {"Lewis", 2},      {"Robinson", 1},
    {"Walker", 1},     {"Young", 1},     {"Allen", 1},     {"King", 1},       {"Wright", 1},
    {"Scott", 1},      {"Hill", 1},      {"Green", 1},     {"Adams", 1},      {"Baker", 1},
    {"Nelson", 1},     {"Carter", 1},    {"Mitchell", 1},  {"Roberts", 1},    {"Turner", 1},
    {"Phillips", 1},   {"Campbell", 1},  {"Parker", 1},    {"Evans", 1},      {"Edwards", 1},
    {"Collins", 1},    {"Stewart", 1},   {"Morris", 1},    {"Rogers", 1},     {"Reed", 1},
    {"Cook", 1},       {"Morgan", 1},    {"Bell", 1},      {"Murphy", 1},     {"Bailey", 1},
    {"Cooper", 1},     {"Richardson", 1}, {"Cox", 1},      {"Howard", 1},     {"Ward", 1},
    {"Peterson", 1},   {"Gray", 1},      {"James", 1},     {"Watson", 1},     {"Brooks", 1},
    {"Kelly", 1},      {"Sanders", 1},   {"Price", 1},     {"Bennett", 1},    {"Wood", 1},
    {"Barnes", 1},     {"Ross", 1},      {"Henderson", 1}, {"Coleman", 1},    {"Jenkins", 1},
    {"Perry", 1},      {"Powell", 1},    {"Long", 1},      {"Patterson", 1},  {"Hughes", 1},
    {"Flores", 1},     {"Butler", 1},    {"Simmons", 1},   {"Foster", 1},     {"Gonzales", 1},
    {"Bryant", 1},     {"Alexander", 1}, {"Russell", 1},   {"Griffin", 1},    {"Hayes", 1},
    {"Myers", 1},      {"Ford", 1},      {"Hamilton", 1},  {"Graham", 1},     {"Sullivan", 1},
    {"Wallace", 1},    {"Cole", 1},      {"West", 1},      {"Jordan", 1},     {"Owens", 1},
    {"Reynolds", 1},   {"Fisher", 1},    {"Ellis", 1},     {"Harrison", 1},   {"Gibson", 1},
    {"McDonald", 1},   {"Marshall", 1},  {"Nguyen", 1},    {"Kowalski", 1},
    {"O'Connor", 2},   {"O'Brien", 1},   {"Van Dyke", 1},  {"Lopez-Hart", 1}, {"DeLuca", 1},
    {"St. Clair", 1},  {"Vanderhoeven", 1},
};

// Names are picked by index within the length of the list, so adding, removing or moving one
// changes the households drawn.
constexpr std::string_view kMen[] = {
    "John",    "Robert", "James",   "William", "Richard", "Thomas", "Charles", "David",  "Michael",
    "Joseph",  "Donald", "George",  "Kenneth", "Paul",    "Edward", "Ronald",  "Gary",   "Larry",
    "Frank",   "Dennis", "Harold",  "Walter",  "Eugene",  "Arthur", "Ralph",   "Carl",   "Roger",
    "Steven",  "Mark",   "Daniel",  "Brian",   "Kevin",   "Jeffrey", "Scott",  "Eric",   "Gregory",
    "Timothy", "Keith",  "Douglas", "Peter",   "Samuel",  "Henry",  "Howard",  "Leonard",
};

constexpr std::string_view kWomen[] = {
    "Mary",     "Linda",   "Patricia", "Barbara",   "Elizabeth", "Jennifer", "Susan",   "Margaret",
    "Dorothy",  "Nancy",   "Karen",    "Betty",     "Helen",     "Sandra",   "Donna",   "Carol",
    "Ruth",     "Sharon",  "Judith",   "Joyce",     "Virginia",  "Evelyn",   "Frances", "Mildred",
    "Shirley",  "Martha",  "Jean",     "Alice",     "Julie",     "Janet",    "Ann",     "Kathleen",
    "Deborah",  "Cheryl",  "Laura",    "Lisa",      "Michelle",  "Rebecca",  "Teresa",  "Gloria",
    "Marilyn",  "Edith",   "Lois",     "Rosemary",  "Eleanor",   "Grace",
};

constexpr std::string_view kStreets[] = {
    "Maple Avenue",    "Oak Street",      "Church Road",     "Elm Street",     "Cedar Lane",
    "Hillcrest Drive", "Willow Court",    "Meadow Lane",     "Lincoln Avenue", "Park Place",
    "Ridge Road",      "Orchard Way",     "Mill Street",     "River Road",     "Sycamore Drive",
    "Chestnut Street", "Prospect Avenue", "Spring Street",   "Walnut Street",  "Highland Avenue",
    "Pine Street",     "Birch Lane",      "Locust Street",   "Cherry Street",  "Franklin Street",
    "Washington Street", "Jefferson Avenue", "Main Street",  "Second Street",  "Fairview Drive",
    "Quarry Hill Road", "Old Mill Pond Road",
};

// TownAddress takes the weights off a draw below 100 one after the other, so they should add up to
// 100. With a smaller sum the draws left over would go to the first town.
struct Town {
  std::string_view City;
  std::string_view Zip;
  int Weight;  // out of 100
};

// The church's town and the villages around it.
constexpr Town kTowns[] = {
    {"Maple Falls", "45871", 62},
    {"Cedar Hollow", "45868", 14},
    {"Millbrook", "45877", 12},
    {"Harlan Springs", "45862", 8},
    {"East Pemberton", "45880", 4},
};
constexpr std::string_view kState = "OH";

// Envelope numbers: 1 to 150 but for a few given up, and a few lettered
// ones handed out later.
constexpr int kUnusedEnvelopes[] = {13, 44, 68, 97, 120, 133};
// Because of these, envelope numbers are kept as text throughout.
constexpr std::string_view kLetteredEnvelopes[] = {"12A", "75A", "B7", "B9"};
constexpr int kHighestEnvelope = 150;

// Evaluated at compile time, so that a mismatch between the tables never reaches the indexing in
// DemoCongregation.
constexpr size_t HouseholdCount() {
  size_t count = 0;
  for (const Family& family : kFamilies) count += static_cast<size_t>(family.Households);
  return count;
}
// Every envelope goes to one household.
static_assert(HouseholdCount() ==
              kHighestEnvelope - std::size(kUnusedEnvelopes) + std::size(kLetteredEnvelopes));

// Gives the 144 plain numbers in rising order, then the four lettered ones: 150 - 6 + 4 = 148.
// Position and number part at the first gap: index 11 holds "12" and index 12 holds "14".
std::vector<std::string> EnvelopeNumbers() {
  std::vector<std::string> numbers;
  for (int n = 1; n <= kHighestEnvelope; ++n) {
    bool unused = false;
    for (int gap : kUnusedEnvelopes) unused = unused || gap == n;
    if (!unused) numbers.push_back(std::to_string(n));
  }
  for (std::string_view lettered : kLetteredEnvelopes) numbers.emplace_back(lettered);
  return numbers;
}

// Fisher-Yates from the end: each step swaps the last open place with one at or before it,
// possibly itself. 148 items take 147 draws; an empty list or a single item takes none.
template <class T>
void Shuffle(std::vector<T>& items, DemoRandom& random) {
  for (size_t i = items.size(); i > 1; --i)
    std::swap(items[i - 1], items[static_cast<size_t>(random.Below(static_cast<int>(i)))]);
}

// N comes from the array itself, so the bound of the draw follows the list when it grows. The view
// returned points into the constant tables and stays valid.
template <size_t N>
std::string_view PickFrom(const std::string_view (&items)[N], DemoRandom& random) {
  return items[random.Below(static_cast<int>(N))];
}

// "John & Mary", "Dorothy" or "Harold".
std::string FirstNames(DemoRandom& random) {
  int kind = random.Below(100);
  // Of 100 draws 58 give a couple, the next 26 a woman alone and the last 16 a man alone.
  if (kind < 58) return std::string(PickFrom(kMen, random)) + " & " + std::string(PickFrom(kWomen, random));
  if (kind < 84) return std::string(PickFrom(kWomen, random));
  return std::string(PickFrom(kMen, random));
}

std::string StreetAddress(DemoRandom& random) {
  // One draw settles the form of the address: 0 to 2 a P.O. box, 3 and 4 a rural route, 5 to 10 a
  // street with an apartment, the rest a plain street.
  int kind = random.Below(100);
  if (kind < 3) return "P.O. Box " + std::to_string(random.Between(11, 989));
  if (kind < 5) return "RR 2, Box " + std::to_string(random.Between(10, 240));
  std::string street = std::to_string(random.Between(12, 2980)) + " " + std::string(PickFrom(kStreets, random));
  // The cast turns the sum back into a letter, since 'A' + 1 is an int; the result reads like ",
  // Apt 3B".
  if (kind < 11) street += ", Apt " + std::to_string(random.Between(1, 4)) + static_cast<char>('A' + random.Below(4));
  return street;
}

void TownAddress(store::AccountRecord& account, DemoRandom& random) {
  int draw = random.Below(100);
  const Town* town = &kTowns[0];
  for (const Town& t : kTowns) {
    // A draw of 80 is not below 62 and becomes 18, is not below 14 and becomes 4, and 4 is below
    // 12: Millbrook, which thus owns the draws 76 to 87.
    if (draw < t.Weight) {
      town = &t;
      break;
    }
    draw -= t.Weight;
  }
  account.City = town->City;
  account.State = kState;
  account.Zip = town->Zip;
  // Starting at 1000 keeps the extension at four digits without padding, as in 45871-2043.
  if (random.Chance(12)) account.Zip += "-" + std::to_string(random.Between(1000, 9899));
}

}  // namespace

std::vector<store::AccountRecord> DemoCongregation(int sundaysGiven) {
  std::vector<std::string_view> lastNames;
  for (const Family& family : kFamilies)
    for (int i = 0; i < family.Households; ++i) lastNames.push_back(family.LastName);
  DemoRandom families = DemoRandomFor(kFamiliesPart);
  // Spreads the households of one family over the envelope numbers, which themselves stay in
  // order.
  Shuffle(lastNames, families);

  std::vector<std::string> envelopes = EnvelopeNumbers();
  std::vector<store::AccountRecord> accounts;
  std::set<std::pair<std::string, std::string>> names;
  for (size_t i = 0; i < envelopes.size(); ++i) {
    int household = static_cast<int>(i);
    DemoRandom random = DemoRandomFor(kHouseholdPart + static_cast<uint64_t>(household));
    store::AccountRecord account;
    account.EnvelopeNumber = envelopes[i];
    // In range for every i, because the static_assert holds the two lists to the same length.
    account.LastName = lastNames[i];
    // Two households of one family never bear the same first names.
    do {
      // The set refuses a pair it already holds, and the names are drawn again. This ends quickly:
      // the largest family has 6 households, while the lists allow 44 * 46 + 46 + 44 = 2114
      // different first names.
      account.FirstName = FirstNames(random);
    } while (!names.emplace(account.LastName, account.FirstName).second);
    account.Street = StreetAddress(random);
    TownAddress(account, random);
    // Gets the household's place in envelope order, not its later place among the records.
    FillDemoGiving(account, household, sundaysGiven);
    accounts.push_back(std::move(account));
  }

  // Shuffled last, when every record is complete, so the records do not come out in envelope
  // order.
  DemoRandom recordOrder = DemoRandomFor(kRecordOrderPart);
  Shuffle(accounts, recordOrder);
  return accounts;
}

}  // namespace tools

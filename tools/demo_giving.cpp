// The pledges and gifts of the demo's households.  Each household has a
// habit, drawn once: what it pledges, how often it comes, whether it gives
// once a month, when it is away on holiday.  Then every Sunday of the year
// is drawn in turn, 1 to 53, whatever the number of Sundays given, so that
// the gift of a Sunday never depends on the date; only the Sundays up to
// the last one given are kept.
#include <algorithm>
#include <cmath>

#include "tools/demo_congregation.h"
#include "tools/demo_random.h"

namespace tools {
namespace {

constexpr int kGeneralPledges[] = {5, 10, 10, 15, 20, 20, 25, 25, 30, 35, 40, 50, 50, 60, 75, 100, 125, 150};
constexpr int kBuildingPledges[] = {2, 3, 5, 5, 10, 10, 15, 20, 25};
// What a household without a pledge puts in the envelope.
constexpr int kLooseGifts[] = {3, 5, 5, 10, 10, 10, 20, 20, 25, 40, 50};

template <size_t N>
int PickFrom(const int (&amounts)[N], DemoRandom& random) {
  return amounts[random.Below(static_cast<int>(N))];
}

struct Habit {
  bool NeverGives = false;
  bool Monthly = false;  // every fourth Sunday, a month's pledge at once
  int ComesPercent = 0;  // chance of giving on a Sunday
  int AwayFrom = 0;      // first Sunday of a holiday away, 0 for none
  int AwayWeeks = 0;
};

Habit DrawHabit(store::AccountRecord& account, DemoRandom& random) {
  Habit habit;
  double& general = store::Pledge(account.GeneralFund);
  double& building = store::Pledge(account.BuildingFund);
  int kind = random.Below(100);
  if (kind < 3) {
    // Pledged, or signed up, and never gave.
    habit.NeverGives = true;
    if (random.Chance(50)) general = PickFrom(kGeneralPledges, random);
  } else if (kind < 15) {
    habit.ComesPercent = random.Between(20, 60);  // no pledge
  } else {
    if (kind < 95) general = PickFrom(kGeneralPledges, random);
    if (kind >= 67) building = PickFrom(kBuildingPledges, random);
    habit.ComesPercent = random.Between(60, 97);
    habit.Monthly = random.Chance(8);
  }
  if (random.Chance(35)) {
    habit.AwayFrom = random.Between(24, 35);
    habit.AwayWeeks = random.Between(2, 4);
  }
  return habit;
}

double Cents(int cents) { return cents / 100.0; }

// The gift to a fund with a weekly pledge, after missing some Sundays.
double PledgedGift(double pledge, int missed, DemoRandom& random) {
  int draw = random.Below(100);
  if (draw < 60) return pledge;
  if (draw < 74) return pledge * (1 + missed);  // catching up
  if (draw < 86) return std::max(1.0, std::round(pledge * random.Between(50, 150) / 100));
  if (draw < 93) {
    int cents = static_cast<int>(pledge * 100);
    return Cents(random.Between(cents * 8 / 10, cents * 12 / 10));  // a cheque of an odd amount
  }
  return 2 * pledge;
}

double Gift(double pledge, const Habit& habit, int missed, DemoRandom& random) {
  if (pledge == 0) return random.Chance(4) ? PickFrom(kLooseGifts, random) : 0;
  if (habit.Monthly) return random.Chance(85) ? 4 * pledge : PledgedGift(4 * pledge, 0, random);
  return PledgedGift(pledge, missed, random);
}

}  // namespace

void FillDemoGiving(store::AccountRecord& account, int household, int sundaysGiven) {
  DemoRandom random = DemoRandomFor(kGivingPart + static_cast<uint64_t>(household));
  Habit habit = DrawHabit(account, random);
  double generalPledge = store::Pledge(account.GeneralFund);
  double buildingPledge = store::Pledge(account.BuildingFund);
  bool pledgesNothing = generalPledge == 0 && buildingPledge == 0;
  int missed = 0;
  for (int sunday = 1; sunday <= store::kLastSunday; ++sunday) {
    bool away = sunday >= habit.AwayFrom && sunday < habit.AwayFrom + habit.AwayWeeks;
    bool due = !habit.Monthly || sunday % 4 == 1;
    bool comes = !habit.NeverGives && !away && due && random.Chance(habit.ComesPercent);
    double general = 0;
    double building = 0;
    if (comes) {
      general = pledgesNothing ? PickFrom(kLooseGifts, random) : Gift(generalPledge, habit, missed, random);
      building = Gift(buildingPledge, habit, missed, random);
      // Easter, a memorial, the end of the year: now and then more.
      if (random.Chance(2)) (random.Chance(50) ? general : building) += 50 * random.Between(1, 10);
      missed = 0;
    } else if (due) {
      ++missed;
    }
    if (sunday <= sundaysGiven) {
      store::Gift(account.GeneralFund, sunday) = general;
      store::Gift(account.BuildingFund, sunday) = building;
    }
  }
}

}  // namespace tools

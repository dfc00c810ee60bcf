// Configuration: clamped counts, automatic habitat, night schedule and the strict JSON form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

#include <nlohmann/json.hpp>

#include "model/Configuration.h"

namespace ximo {
namespace {

using nlohmann::json;

TEST(Configuration, CountsAreClampedWhereRead) {
  Configuration config;
  // The map keeps the raw numbers and the limits apply on reading: 100 reads as 24, -5 as 0, and a
  // species without an entry as 0. The total adds the clamped values, 24 + 0.
  config.counts = {{"tetra", 100}, {"guppy", -5}};
  EXPECT_EQ(config.count(Species::tetra), 24);
  EXPECT_EQ(config.count(Species::guppy), 0);
  EXPECT_EQ(config.count(Species::angel), 0);
  EXPECT_EQ(config.total(), 24);
  EXPECT_EQ(Configuration().total(), 15);
}

TEST(Configuration, UnknownKeysCountNothingButTakePartInEquality) {
  Configuration a;
  a.counts = {{"shark", 3}};
  Configuration b = a;
  EXPECT_EQ(a.total(), 0);
  EXPECT_EQ(a, b);
  // Equality compares the stored map rather than what it amounts to: both totals count no fish,
  // yet the extra key makes the two differ.
  b.counts["whale"] = 1;
  EXPECT_NE(a, b);
}

TEST(Configuration, ResolvedHabitat) {
  Configuration config;
  EXPECT_EQ(config.resolvedHabitat(), Habitat::planted);
  // One clownfish is enough for the reef, although the default fish are still in the counts.
  config.counts["clownfish"] = 1;
  EXPECT_EQ(config.resolvedHabitat(), Habitat::reef);
  // Choosing automatic gives the same result as leaving the habitat unset.
  config.habitat = Habitat::automatic;
  EXPECT_EQ(config.resolvedHabitat(), Habitat::reef);
  // The key stays in the map with a zero, so the choice depends on the count and not on the key
  // being present.
  config.counts["clownfish"] = 0;
  EXPECT_EQ(config.resolvedHabitat(), Habitat::planted);
  config.counts["mandarinfish"] = 30;
  EXPECT_EQ(config.resolvedHabitat(), Habitat::reef);
  // An explicit habitat wins over the fish: the 30 mandarinfish are still there.
  config.habitat = Habitat::stream;
  EXPECT_EQ(config.resolvedHabitat(), Habitat::stream);
  config.habitat = Habitat::planted;
  EXPECT_EQ(config.resolvedHabitat(), Habitat::planted);
}

TEST(Configuration, NightScheduleByLocalClock) {
  struct Case {
    int hour, minute;
    float level;
  };
  // The level falls from 1 to 0 between 6:00 and 7:00 and rises from 0 to 1 between 18:00 and
  // 19:00. So 6:30 gives 1 - 30/60 = 0.5 and 18:15 gives 15/60 = 0.25; the full hours pin the ends
  // of both ramps.
  const Case cases[] = {{6, 30, 0.5f}, {12, 0, 0}, {18, 15, 0.25f}, {23, 0, 1}, {7, 0, 0},
                        {18, 0, 0},    {3, 0, 1},  {19, 0, 1},      {6, 0, 1}};
  // The schedule follows local time, so the zone is fixed to UTC to make the seconds computed
  // below mean the hour and minute in the table.
  setenv("TZ", "UTC", 1);
  tzset();
  Configuration config;
  for (const Case& c : cases) {
    // 400 whole days leave the time of day unchanged. The extra 42 seconds show that only hours
    // and minutes count: with them 18:15 would give 942/3600, about 0.262, instead of 0.25.
    const std::time_t moment = 86400 * 400 + c.hour * 3600 + c.minute * 60 + 42;
    const float level = config.night(std::chrono::system_clock::from_time_t(moment));
    EXPECT_FLOAT_EQ(level, c.level) << c.hour << ":" << c.minute;
  }
  // A fixed lighting ignores the clock, so each is tried at an hour where the schedule would give
  // the opposite level.
  config.lighting = Lighting::day;
  EXPECT_EQ(config.night(std::chrono::system_clock::from_time_t(3 * 3600)), 0);
  config.lighting = Lighting::night;
  EXPECT_EQ(config.night(std::chrono::system_clock::from_time_t(12 * 3600)), 1);
}

TEST(Configuration, DefaultEncodesFiveMembersAndReadsBack) {
  const json object = json::parse(Configuration().encode());
  // Optional members that are not set are left out, not written as null.
  EXPECT_EQ(object.size(), 5u);
  for (const char* key : {"counts", "lighting", "lens", "swimmer", "pinned"}) {
    EXPECT_TRUE(object.contains(key)) << key;
  }
  EXPECT_EQ(object["lighting"], "随时间");
  EXPECT_EQ(object["lens"], "近景");
  EXPECT_EQ(object["counts"]["tetra"], 8);
  EXPECT_EQ(Configuration::decode(Configuration().encode()), Configuration());
}

TEST(Configuration, FullRoundTrip) {
  Configuration config;
  // 40 and -3 lie outside the range used on reading. They must come back unchanged, so encoding
  // has to write the raw counts; clamping them would break the equality at the end.
  config.counts = {{"reefShark", 2}, {"mandarinfish", 40}, {"guppy", -3}};
  config.habitat = Habitat::automatic;
  config.windowWidth = 738.5;
  config.showsOnAllDesktops = false;
  config.lighting = Lighting::night;
  config.lens = Lens::miniature;
  config.swimmer = true;
  config.pinned = false;
  const json object = config.toJSON();
  EXPECT_EQ(object["habitat"], "随鱼种");
  EXPECT_EQ(object["showsOnAllDesktops"], false);
  EXPECT_EQ(Configuration::decode(config.encode()), config);
}

TEST(Configuration, ReadsForeignForms) {
  const char* base =
      R"("counts":{"tetra":1},"lighting":"白昼","lens":"微缩","swimmer":true,"pinned":false)";
  // The extra text brings its own leading comma, so an empty string still leaves valid JSON.
  auto read = [&](const std::string& extra) {
    return Configuration::decode("{" + std::string(base) + extra + "}");
  };
  const Configuration plain = read("");
  EXPECT_FALSE(plain.habitat);
  EXPECT_FALSE(plain.showsOnAllDesktops);
  EXPECT_FALSE(plain.windowWidth);
  EXPECT_EQ(plain.lighting, Lighting::day);
  EXPECT_EQ(plain.lens, Lens::miniature);
  // An unknown habitat name falls back to planted instead of failing, unlike an unknown lighting
  // or lens, which rejects the whole text. A habitat that is not a string is still an error.
  EXPECT_EQ(read(R"(,"habitat":"retired-scene")").habitat, Habitat::planted);
  EXPECT_EQ(read(R"(,"habitat":null,"windowWidth":null)").habitat, std::nullopt);
  EXPECT_EQ(read(R"(,"windowWidth":738)").windowWidth, 738.0);
  // Unknown members are ignored and leave no trace in the result.
  EXPECT_EQ(read(R"(,"other":[1,2],"nested":{"x":1})"), plain);
  // A count written as 8.0 is accepted because it is a whole number; 8.5 is rejected in the next
  // test.
  EXPECT_EQ(
      Configuration::decode(
          R"({"counts":{"tetra":8.0},"lighting":"夜间","lens":"近景","swimmer":false,"pinned":true})")
          .count(Species::tetra),
      8);
}

TEST(Configuration, RejectsBrokenFormsAsAWhole) {
  // The objects each break one thing in an otherwise acceptable form: a required member missing,
  // an unknown name, or a wrong type. Null is refused for pinned, though habitat and windowWidth
  // may be null. The 20-digit count exceeds 64 bits and has no fraction, so a check for whole
  // numbers alone would not catch it.
  const char* broken[] = {
      R"({"counts":{},"lighting":"随时间","swimmer":false,"pinned":true})",
      R"({"lighting":"随时间","lens":"近景","swimmer":false,"pinned":true})",
      R"({"counts":{},"lighting":"auto","lens":"近景","swimmer":false,"pinned":true})",
      R"({"counts":{},"lighting":"随时间","lens":"close","swimmer":false,"pinned":true})",
      R"({"counts":{},"lighting":"随时间","lens":"近景","swimmer":"no","pinned":true})",
      R"({"counts":{"tetra":"8"},"lighting":"随时间","lens":"近景","swimmer":false,"pinned":true})",
      R"({"counts":{"tetra":8.5},"lighting":"随时间","lens":"近景","swimmer":false,"pinned":true})",
      R"({"counts":[],"lighting":"随时间","lens":"近景","swimmer":false,"pinned":true})",
      R"({"counts":{},"habitat":3,"lighting":"随时间","lens":"近景","swimmer":false,"pinned":true})",
      R"({"counts":{},"windowWidth":"wide","lighting":"随时间","lens":"近景","swimmer":false,"pinned":true})",
      R"({"counts":{},"lighting":"随时间","lens":"近景","swimmer":false,"pinned":null})",
      R"({"counts":{"tetra":99999999999999999999},"lighting":"随时间","lens":"近景","swimmer":false,"pinned":true})",
      R"([1,2,3])",
      R"(not json)",
      "",
  };
  // Text that is not JSON at all must also surface as DecodingError, not as the JSON library's own
  // exception.
  for (const char* text : broken) EXPECT_THROW(Configuration::decode(text), DecodingError) << text;
}

TEST(Configuration, NonFiniteWidthCannotBeEncoded) {
  Configuration config;
  // JSON has no infinity or NaN, and nlohmann writes them as null. Decoding reads a null width as
  // unset, so without the throw the setting would vanish silently.
  config.windowWidth = std::numeric_limits<double>::infinity();
  EXPECT_THROW(config.encode(), EncodingError);
  config.windowWidth = std::nan("");
  EXPECT_THROW(config.encode(), EncodingError);
}

}  // namespace
}  // namespace ximo

// The species catalog and the scene options: raw values, order, lookups and per-species facts.
#include <gtest/gtest.h>

#include "model/Species.h"

namespace ximo {
namespace {

TEST(Species, CasesInDeclarationOrder) {
  // ASSERT stops the test on a different count, because the split at index 4 below only makes
  // sense for ten entries.
  ASSERT_EQ(allSpecies.size(), 10u);
  EXPECT_EQ(allSpecies.front(), Species::tetra);
  EXPECT_EQ(allSpecies.back(), Species::mandarinfish);
  EXPECT_EQ(allCases<Habitat>().front(), Habitat::automatic);
  for (std::size_t i = 0; i < allSpecies.size(); ++i) {
    // Order matters: index 3 must be freshwater and index 4 marine, so a species moved across that
    // boundary fails, with its index printed.
    EXPECT_EQ(group(allSpecies[i]), i < 4 ? FishGroup::freshwater : FishGroup::marine) << i;
    // Comparing two booleans checks both directions: a bottom dweller must have this lane text,
    // and a species with this text must be a bottom dweller.
    EXPECT_EQ(bottomDweller(allSpecies[i]), traits(allSpecies[i]).lane == "底层 · 觅食") << i;
  }
}

TEST(Species, LookupIsExactAndCaseSensitive) {
  EXPECT_EQ(fromRawValue<Species>("blueTang"), Species::blueTang);
  EXPECT_EQ(fromRawValue<Species>("BlueTang"), std::nullopt);
  EXPECT_EQ(fromRawValue<Species>("Tetra"), std::nullopt);
  EXPECT_EQ(fromRawValue<Species>("tetra "), std::nullopt);
  // The lighting words also stand in stored records, where an unknown one makes the whole record
  // unreadable, so they cannot be reworded freely.
  EXPECT_EQ(fromRawValue<Lighting>("随时间"), Lighting::automatic);
  EXPECT_EQ(fromRawValue<Lens>("近景"), Lens::close);
  EXPECT_EQ(fromRawValue<Habitat>("珊瑚礁"), Habitat::reef);
  EXPECT_EQ(fromRawValue<FishGroup>("海水鱼"), FishGroup::marine);
  // The round trip also fails if two species share a raw value, since the lookup can return just
  // one of them.
  for (Species species : allSpecies) EXPECT_EQ(fromRawValue<Species>(rawValue(species)), species);
}

TEST(Species, TraitsTable) {
  struct Row {
    Species species;
    const char* raw;
    const char* name;
    float width;
    float tailSpeed;
  };
  const Row rows[] = {
      {Species::tetra, "tetra", "红绿灯鱼", 0.055f, 8.5f},
      {Species::guppy, "guppy", "孔雀鱼", 0.079f, 8.5f},
      {Species::angel, "angel", "神仙鱼", 0.086f, 4.3f},
      {Species::cory, "cory", "鼠鱼", 0.089f, 5.3f},
      {Species::clownfish, "clownfish", "小丑鱼", 0.077f, 9.0f},
      {Species::blueTang, "blueTang", "蓝倒吊", 0.105f, 6.8f},
      {Species::yellowTang, "yellowTang", "黄高鳍刺尾鱼", 0.094f, 6.2f},
      {Species::bannerfish, "bannerfish", "镰鱼", 0.089f, 4.6f},
      {Species::flameAngel, "flameAngel", "火焰神仙鱼", 0.082f, 7.6f},
      {Species::mandarinfish, "mandarinfish", "麒麟鱼", 0.083f, 5.0f},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(rawValue(row.species), row.raw);
    EXPECT_EQ(traits(row.species).name, row.name);
    // Floats are compared exactly, so even a small tuning of a width or tail speed must be
    // repeated in the rows.
    EXPECT_EQ(traits(row.species).width, row.width);
    EXPECT_EQ(traits(row.species).tailSpeed, row.tailSpeed);
  }
  EXPECT_EQ(traits(Species::clownfish).lane, "中层 · 短程往返");
  EXPECT_EQ(traits(Species::yellowTang).lane, "中上层 · 巡游");
}

}  // namespace
}  // namespace ximo

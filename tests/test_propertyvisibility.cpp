// The user level lists, aliases and descriptions the panel's visibility registry keeps,
// through the core's registration and query functions.

#include "kivo_test.h"

#include "propertypanel/kidepanelprefs.h"
#include "propertypanel/kidepropvisibility.h"

#include "kvcore/kvclass.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kvtool.h"

namespace {

// Three levels, so that a test can leave the middle class without a record and check that a lookup
// passes through it.
class TVisBase : public TKivoControl {
  KIVO_CLASS(TVisBase)
};
class TVisMiddle : public TVisBase {
  KIVO_CLASS(TVisMiddle)
};
class TVisDerived : public TVisMiddle {
  KIVO_CLASS(TVisDerived)
};
KIVO_IMPLEMENT_CLASS(TVisBase, TKivoControl::StaticClass(), KIVO_FACTORY(TVisBase)) {}
KIVO_IMPLEMENT_CLASS(TVisMiddle, TVisBase::StaticClass(), KIVO_FACTORY(TVisMiddle)) {}
KIVO_IMPLEMENT_CLASS(TVisDerived, TVisMiddle::StaticClass(), KIVO_FACTORY(TVisDerived)) {}

class PropVisibilityTest : public KivoTest {
protected:
  void SetUp() override {
    KivoTest::SetUp();
    ResetPreferenceDefaults();
    FSavedDev = DeveloperLevel;
    DeveloperLevel = false;
    // Saved before the registry starts and puts its own functions in these hooks.
    FSaved = {RegisterKivoPropertiesHook, PropertyVisibleHook, RegisterKivoPropertyAliasHook,
              FindKivoPropertyAliasHook, SetPropDescHook, GetPropDescHook};
    KIDEPropVisibilityStart();
  }
  void TearDown() override {
    // Stop comes before the hooks are restored, since it empties them and would wipe out the
    // restored values. The tie lists them in the order SetUp saved them.
    KIDEPropVisibilityStop();
    std::tie(RegisterKivoPropertiesHook, PropertyVisibleHook, RegisterKivoPropertyAliasHook, FindKivoPropertyAliasHook,
             SetPropDescHook, GetPropDescHook) = FSaved;
    DeveloperLevel = FSavedDev;
    ResetPreferenceDefaults();
    KivoTest::TearDown();
  }
  // Visible at Beginner, Intermediate, Advanced.
  std::array<bool, 3> Levels(const TKivoClassInfo *cls, const QString &prop) {
    // Asks once per user level, with the level as index, and leaves UserLevel at 2. A result of
    // {false, true, true} means visible from Intermediate up.
    std::array<bool, 3> r{};
    for (int level = 0; level < 3; ++level) {
      UserLevel = level;
      r[static_cast<size_t>(level)] = PropertyVisible(cls, prop);
    }
    return r;
  }

private:
  std::tuple<TRegisterKivoPropertiesHook, TPropertyVisibleHook, TRegisterKivoPropertyAliasHook, TFindKivoPropertyAliasHook,
             TSetPropDescHook, TGetPropDescHook>
      FSaved;
  bool FSavedDev = false;
};

using L = std::array<bool, 3>;

} // namespace

// The four lists are level 1, level 2, developers only and hidden. The search starts at the class
// asked about and goes up to the first record that names the property. For Top on TVisDerived, its
// own record doesn't mention it, TVisMiddle has none, and TVisBase lists it at level 2, giving
// {false, true, true}. A name found in no record is left to Advanced.
TEST_F(PropVisibilityTest, UserLevelsDecideFromTheMostDerivedRecordThatMentionsAProperty) {
  RegisterKivoProperties(TVisBase::StaticClass(), "Name;Left", "Top", "Tag", "Mirror");
  RegisterKivoProperties(TVisDerived::StaticClass(), "Mirror", "", "", "Left");
  struct TCase {
    const TKivoClassInfo *Class;
    const char *Prop;
    L Expected;
  } cases[] = {
      {TVisBase::StaticClass(), "Width", L{false, false, true}},   // mentioned nowhere
      {TVisBase::StaticClass(), "Top", L{false, true, true}},      // level 2
      {TVisBase::StaticClass(), "name", L{true, true, true}},      // level 1, any case
      {TVisBase::StaticClass(), "LEFT", L{true, true, true}},
      {TVisBase::StaticClass(), "Lef", L{false, false, true}},     // whole names only
      {TVisBase::StaticClass(), "Mirror", L{false, false, false}}, // hidden
      {TVisBase::StaticClass(), "Tag", L{false, false, false}},    // developers only
      {TVisDerived::StaticClass(), "Left", L{false, false, false}},  // hidden below, shown above
      {TVisDerived::StaticClass(), "Mirror", L{true, true, true}},   // shown below, hidden above
      {TVisMiddle::StaticClass(), "Top", L{false, true, true}},      // a class without a record
      {TVisDerived::StaticClass(), "Top", L{false, true, true}},
  };
  for (const TCase &c : cases)
    EXPECT_EQ(Levels(c.Class, c.Prop), c.Expected) << c.Class->ClassName().toStdString() << "." << c.Prop;
}

// With the developer level off, TVisDerived's developers list hides Tag at the three levels. With
// it on, that list no longer settles the matter and the search goes on to TVisBase, where Tag is
// at level 2.
TEST_F(PropVisibilityTest, TheDeveloperLevelLetsTheOtherListsDecide) {
  RegisterKivoProperties(TVisBase::StaticClass(), "", "Tag", "", "");
  RegisterKivoProperties(TVisDerived::StaticClass(), "", "", "Tag", "");
  EXPECT_EQ(Levels(TVisDerived::StaticClass(), "Tag"), (L{false, false, false}));
  DeveloperLevel = true;
  EXPECT_EQ(Levels(TVisDerived::StaticClass(), "Tag"), (L{false, true, true}));
}

TEST_F(PropVisibilityTest, ARegistrationReplacesAllListsAndIsSeenBelowCachedAncestors) {
  RegisterKivoProperties(TVisBase::StaticClass(), "Top", "", "", "");
  // At Beginner only a level 1 entry shows a property, so each answer below tells which record
  // decided.
  UserLevel = 0;
  EXPECT_TRUE(PropertyVisible(TVisDerived::StaticClass(), "Top")); // caches Base as the nearest record
  // The new record lies between the class asked about and the one that answered before, so the
  // remembered answer for TVisDerived must be dropped.
  RegisterKivoProperties(TVisMiddle::StaticClass(), "", "", "", "Top");
  EXPECT_FALSE(PropertyVisible(TVisDerived::StaticClass(), "Top"));
  // Replaces the record as a whole: the hidden entry for Top goes with it, and Top is again
  // decided by TVisBase.
  RegisterKivoProperties(TVisMiddle::StaticClass(), "Width", "", "", "");
  EXPECT_TRUE(PropertyVisible(TVisDerived::StaticClass(), "Top"));
  EXPECT_TRUE(PropertyVisible(TVisDerived::StaticClass(), "Width"));
}

// Both lookups ignore case and climb from the class asked about to the nearest one with an entry.
// Registering again for the same class replaces the earlier alias, as Words does Label.
TEST_F(PropVisibilityTest, AliasesAndDescriptionsComeFromTheNearestClass) {
  RegisterKivoPropertyAlias(TVisBase::StaticClass(), "Text", "Caption");
  EXPECT_EQ(FindKivoPropertyAlias(TVisDerived::StaticClass(), "text"), "Caption");
  RegisterKivoPropertyAlias(TVisMiddle::StaticClass(), "Text", "Label");
  EXPECT_EQ(FindKivoPropertyAlias(TVisDerived::StaticClass(), "Text"), "Label");
  RegisterKivoPropertyAlias(TVisMiddle::StaticClass(), "Text", "Words");
  EXPECT_EQ(FindKivoPropertyAlias(TVisDerived::StaticClass(), "Text"), "Words");
  // Without an alias, the property's own name comes back.
  EXPECT_EQ(FindKivoPropertyAlias(TVisDerived::StaticClass(), "Width"), "Width");

  SetPropDesc(TKivoComponent::StaticClass(), "Tag", "A number of your own.");
  SetPropDesc(TVisMiddle::StaticClass(), "Width", "How wide.");
  EXPECT_EQ(GetPropDesc(TVisDerived::StaticClass(), "tag"), "A number of your own.");
  EXPECT_EQ(GetPropDesc(TVisDerived::StaticClass(), "Width"), "How wide.");
  // Lookups go up, not down: the text set on TVisMiddle is not found from its parent, which gets
  // the default.
  EXPECT_EQ(GetPropDesc(TVisBase::StaticClass(), "Width"), "No description available.");
}

TEST_F(PropVisibilityTest, StoppingEmptiesTheHooks) {
  RegisterKivoProperties(TVisBase::StaticClass(), "", "", "", "Width");
  EXPECT_FALSE(PropertyVisible(TVisBase::StaticClass(), "Width"));
  KIDEPropVisibilityStop();
  EXPECT_EQ(PropertyVisibleHook, nullptr);
  // With no hook the core answers visible, so the hidden entry no longer counts.
  EXPECT_TRUE(PropertyVisible(TVisBase::StaticClass(), "Width"));
  EXPECT_EQ(GetPropDesc(TVisBase::StaticClass(), "Width"), "No description available.");
  // Started again so that TearDown stops a running registry.
  KIDEPropVisibilityStart();
  EXPECT_TRUE(KIDEPropVisibilityActive());
}

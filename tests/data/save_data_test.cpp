// The player record's values and its JSON form: exact member names and order, missing members,
// text that is not a record, and the skin list's length.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/save_data.h"

using game::ParseSaveData;
using game::SaveData;

namespace {

TEST(SaveDataTest, ANewRecordHasTheFirstLaunchValues) {
  const SaveData record;
  EXPECT_EQ(record.currentLevel, 0);
  EXPECT_EQ(record.hightestLevel, 0);
  EXPECT_EQ(record.session, 0);
  EXPECT_EQ(record.currentHand, 0);
  EXPECT_FALSE(record.isRate);
  ASSERT_EQ(record.listHand.size(), 20u);
  EXPECT_TRUE(record.listHand[0]);
  for (size_t i = 1; i < record.listHand.size(); ++i) EXPECT_FALSE(record.listHand[i]) << "skin " << i;
  EXPECT_FALSE(record.offmusic);
  EXPECT_FALSE(record.offsound);
  EXPECT_FALSE(record.offvibra);
}

TEST(SaveDataTest, TheStoredTextHasOneMemberPerFieldInFieldOrder) {
  SaveData record;
  record.currentLevel = 7;
  record.hightestLevel = 9;
  record.session = 3;
  record.currentHand = 2;
  record.isRate = true;
  record.listHand[2] = true;
  record.offsound = true;
  EXPECT_EQ(game::ToJson(record),
            R"({"currentLevel":7,"hightestLevel":9,"session":3,"currentHand":2,"isRate":true,)"
            R"("listHand":[true,false,true,false,false,false,false,false,false,false,false,false,false,false,false,)"
            R"(false,false,false,false,false],"offmusic":false,"offsound":true,"offvibra":false})");
}

TEST(SaveDataTest, SavingAndReadingBackGivesAnEqualRecordWithTheShopsChanges) {
  SaveData record;
  record.currentLevel = 12;
  record.hightestLevel = 15;
  record.session = 40;
  record.currentHand = 19;
  record.isRate = true;
  record.listHand[5] = true;
  record.listHand[19] = true;
  record.listHand[0] = false;  // the shop never does this, but order and value must survive anyway
  record.offmusic = true;
  record.offvibra = true;

  SaveData read;
  ASSERT_TRUE(ParseSaveData(game::ToJson(record), read));
  EXPECT_EQ(read, record);
  EXPECT_EQ(read.listHand, record.listHand);
}

TEST(SaveDataTest, MissingMembersTakeANewRecordsValues) {
  SaveData read;
  read.session = 99;  // whatever was there before does not leak into the result
  read.listHand.assign(3, true);
  ASSERT_TRUE(ParseSaveData(R"({"currentLevel":5})", read));
  SaveData expected;
  expected.currentLevel = 5;
  EXPECT_EQ(read, expected);
  EXPECT_EQ(read.listHand.size(), 20u);
}

TEST(SaveDataTest, MembersTheRecordDoesNotHaveAreIgnored) {
  SaveData read;
  ASSERT_TRUE(ParseSaveData(R"({"session":4,"coins":100,"nested":{"a":[1,2]}})", read));
  EXPECT_EQ(read.session, 4);
}

TEST(SaveDataTest, AShortSkinListIsCompletedFromANewRecordAndALongOneIsKept) {
  struct Case {
    const char* text;
    std::vector<bool> expected;
  };
  std::vector<bool> shortFilled = SaveData::DefaultHands();
  shortFilled[0] = false;
  shortFilled[1] = true;
  std::vector<bool> longList(22, false);
  longList[21] = true;
  const Case cases[] = {
      {R"({"listHand":[]})", SaveData::DefaultHands()},
      {R"({"listHand":[false,true]})", shortFilled},
      {R"({"listHand":[false,false,false,false,false,false,false,false,false,false,false,)"
       R"(false,false,false,false,false,false,false,false,false,false,true]})",
       longList},
  };
  for (const Case& c : cases) {
    SaveData read;
    ASSERT_TRUE(ParseSaveData(c.text, read)) << c.text;
    EXPECT_EQ(read.listHand, c.expected) << c.text;
  }
}

TEST(SaveDataTest, TextThatIsNotARecordIsRejectedAndChangesNothing) {
  const char* const cases[] = {
      "{",                                      // syntax error
      "not json at all",                        //
      "42",                                     // not an object
      R"("a text")",                            //
      "[1,2]",                                  //
      "null",                                   //
      R"({"currentLevel":"5"})",                // a number written as text
      R"({"currentLevel":2.5})",                // not a whole number
      R"({"currentLevel":4294967296})",         // beyond 32 bits
      R"({"session":-2147483649})",             //
      R"({"isRate":1})",                        // a number for a switch
      R"({"offmusic":null})",                   //
      R"({"listHand":true})",                   // not a list
      R"({"listHand":[true,0]})",               // an entry that is not a switch
      R"({"currentLevel":3,"offvibra":"no"})",  // a good member before a bad one is not kept
  };
  for (const char* text : cases) {
    SaveData read;
    read.currentLevel = 8;
    read.listHand[4] = true;
    const SaveData before = read;
    std::string error;
    EXPECT_FALSE(ParseSaveData(text, read, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
    EXPECT_EQ(read, before) << text;
  }
}

TEST(SaveDataTest, TheExtremesOfThe32BitRangeAreRecords) {
  SaveData read;
  ASSERT_TRUE(ParseSaveData(R"({"currentLevel":2147483647,"session":-2147483648})", read));
  EXPECT_EQ(read.currentLevel, 2147483647);
  EXPECT_EQ(read.session, -2147483647 - 1);
}

}  // namespace

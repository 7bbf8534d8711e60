/*
 * Checks how translated texts are chosen, loaded and shown. Label tests install a small table by
 * hand and watch a behaviour copy the text of its key into a UI or world text when the label is
 * enabled. File tests parse inline JSON and compare the exact error messages. The remaining tests
 * pick a language from the flag and the locale, then load the real assets. The installed table is
 * global state shared by all of these, so whatever installs one also removes it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/AssetFiles.h"
#include "engine/data/LoadErrors.h"
#include "engine/render/TextDrawable.h"
#include "engine/scene/World.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"
#include "game/frontend/LanguageBehaviour.h"
#include "game/frontend/LanguageChoice.h"
#include "game/frontend/LanguageTable.h"
#include "support/LogCapture.h"

namespace {

using game::LanguageBehaviour;
using game::LanguageChoice;
using game::LanguageTable;
using testing::Contains;

// Installs a table for one test and removes it afterwards.
class InstalledTable {
public:
    using Texts = std::map<std::string, std::string>;
    // Builds the table in memory, so label tests need no language files. Install takes ownership
    // of it.
    explicit InstalledTable(const Texts& texts) {
        auto table = std::make_unique<LanguageTable>("en");
        for (auto& [key, text] : texts) {
            table->Set(key, text);
        }
        LanguageTable::Install(std::move(table));
    }
    // Installing null leaves no table behind; the "no table" case below depends on that.
    ~InstalledTable() { LanguageTable::Install(nullptr); }
};

// A label with a UI text and one with a world text, each with a language behaviour beside.
class LanguageLabels : public testing::Test {
protected:
    // Both texts start as "authored", so a test can tell an untouched label from a translated one.
    LanguageLabels() {
        uiLabel_->AddComponent<engine::UICanvas>();
        uiLabel_->AddComponent<engine::UIRect>();
        uiText_ = uiLabel_->AddComponent<engine::UIText>();
        uiText_->SetText("authored");
        meshText_ = meshLabel_->AddComponent<engine::TextDrawable>();
        meshText_->SetText("authored");
    }

    // Switches the label off before adding the behaviour, so that type and key are both set by the
    // time the test enables it. The caller must call SetActive(true) to see a text.
    LanguageBehaviour* Attach(engine::SceneObject* label, const std::string& key,
                              LanguageBehaviour::ComponentType type) {
        label->SetActive(false);
        auto* language = label->AddComponent<LanguageBehaviour>();
        language->SetType(type);
        language->SetLanguageKey(key);
        return language;
    }

    // The world must stay above the labels, because their initializers create objects in it and
    // members are initialized in declaration order.
    engine::World world_;
    testing_support::LogCapture log_;
    engine::SceneObject* uiLabel_ = world_.CreateObject("UILabel");
    engine::SceneObject* meshLabel_ = world_.CreateObject("MeshLabel");
    engine::UIText* uiText_ = nullptr;
    engine::TextDrawable* meshText_ = nullptr;
};

TEST_F(LanguageLabels, EnablingALabelShowsTheTextOfItsKey) {
    InstalledTable table(
        InstalledTable::Texts{{"hud.victory.title", "VICTORY"}, {"title.start", "НАЧАТЬ"}});
    Attach(uiLabel_, "title.start", LanguageBehaviour::ComponentType::Text);
    Attach(meshLabel_, "hud.victory.title", LanguageBehaviour::ComponentType::TextMesh);
    uiLabel_->SetActive(true);
    meshLabel_->SetActive(true);
    EXPECT_EQ(uiText_->Text(), "НАЧАТЬ");
    EXPECT_EQ(meshText_->Text(), "VICTORY");
}

TEST_F(LanguageLabels, AChangedKeyAppliesAtOnceAndAgainOnEachEnable) {
    InstalledTable table(InstalledTable::Texts{{"a", "first"}, {"b", "second"}});
    auto* language = Attach(uiLabel_, "a", LanguageBehaviour::ComponentType::Text);
    uiLabel_->SetActive(true);
    // The label is active here, so the new text has to appear without another enable.
    language->SetLanguageKey("b");
    EXPECT_EQ(uiText_->Text(), "second");
    // Overwrites the translation so that the next enable has something to restore; without this
    // the second check would pass even if enabling did nothing.
    uiText_->SetText("changed by code");
    uiLabel_->SetActive(false);
    uiLabel_->SetActive(true);
    EXPECT_EQ(uiText_->Text(), "second");
    EXPECT_EQ(language->Value(), "second");
}

TEST_F(LanguageLabels, AMissingKeyShowsNotFoundAndIsLogged) {
    InstalledTable table(InstalledTable::Texts{{"a", "first"}});
    Attach(uiLabel_, "hud.lost", LanguageBehaviour::ComponentType::Text);
    uiLabel_->SetActive(true);
    EXPECT_EQ(uiText_->Text(), "[not FOUND]");
    EXPECT_THAT(log_.Messages(engine::Log::Level::WARNING),
                Contains("Language key \"hud.lost\" not found"));
}

// The three cases run in order within one world. Each block's braces end the life of its table, so
// the second case really runs with none installed.
TEST_F(LanguageLabels, NoKeyNoTableOrNoTextComponentLeaveTheTextAlone) {
    {
        SCOPED_TRACE("empty key");
        // The table does hold a text for the empty key. If the behaviour looked it up, the label
        // would read "empty" instead of "authored".
        InstalledTable table(InstalledTable::Texts{{"", "empty"}});
        Attach(uiLabel_, "", LanguageBehaviour::ComponentType::Text);
        uiLabel_->SetActive(true);
        EXPECT_EQ(uiText_->Text(), "authored");
    }
    {
        SCOPED_TRACE("no table");
        log_.Clear();
        // Uses the other label, since the first already carries a behaviour from the case above.
        Attach(meshLabel_, "a", LanguageBehaviour::ComponentType::TextMesh);
        meshLabel_->SetActive(true);
        EXPECT_EQ(meshText_->Text(), "authored");
        EXPECT_THAT(log_.Messages(engine::Log::Level::INFO), Contains("loading default"));
    }
    {
        SCOPED_TRACE("the wrong kind of text on the object");
        InstalledTable table(InstalledTable::Texts{{"a", "first"}});
        log_.Clear();
        // This object has only a world text while the behaviour is set to the UI kind, so it finds
        // nothing to write to.
        engine::SceneObject* worldLabel = world_.CreateObject("WorldLabel");
        auto* worldText = worldLabel->AddComponent<engine::TextDrawable>();
        worldText->SetText("authored");
        Attach(worldLabel, "a", LanguageBehaviour::ComponentType::Text);
        worldLabel->SetActive(true);
        EXPECT_EQ(worldText->Text(), "authored");
        // Stops the test on an empty list, because front() on it would be undefined.
        ASSERT_FALSE(log_.Errors().empty()) << "the missing UI text is reported";
        EXPECT_THAT(log_.Errors().front(), testing::HasSubstr("UIText"));
    }
}

// Language files given inline: what a faulty one reports, and the English fallback.
class LanguageFiles : public testing::Test {
protected:
    // A root that is not meant to exist, so the texts come from the files added inline.
    engine::AssetFiles files_{"/nonexistent-asset-root"};
    engine::LoadErrors errors_;
};

TEST_F(LanguageFiles, ATranslationReadsOverEnglish) {
    files_.AddInline("lang/en.json",
                     R"({"language": "English", "texts": {"a": "Start", "b": "Back"}})");
    // Leaves out "b" on purpose: "a" must come from Russian and "b" must fall through to the
    // English "Back".
    files_.AddInline("lang/ru.json", R"({"language": "Русский", "texts": {"a": "Начать"}})");
    auto table = LanguageTable::Load(files_, "ru", errors_);
    ASSERT_TRUE(table) << errors_.Summary();
    EXPECT_EQ(table->Code(), "ru");
    EXPECT_EQ(table->LanguageName(), "Русский");
    EXPECT_EQ(table->Item("a"), "Начать");
    EXPECT_EQ(table->Item("b"), "Back");
}

TEST_F(LanguageFiles, FaultyFilesNameTheFileThePlaceAndTheReason) {
    // Each message is the file, then the JSON path of the faulty value, then the reason. A fault
    // at the top level, such as a missing "texts" or an array as root, has no path part.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"texts": {"a": 3}})", "assets/lang/ru.json: /texts/a: expected a string, got 3"},
        {R"({"texts": []})", "assets/lang/ru.json: /texts: expected an object, got an empty array"},
        {R"({"language": "Русский"})", "assets/lang/ru.json: missing key \"texts\""},
        {R"({"texts": {}, "font": "x"})",
         "assets/lang/ru.json: /font: unknown key (expected \"language\" or \"texts\")"},
        {R"(["a"])", "assets/lang/ru.json: expected an object, got an array of 1 value"},
    };
    // English is valid throughout, so the failures below come from the Russian file.
    files_.AddInline("lang/en.json", R"({"texts": {"a": "Start"}})");
    for (const auto& c : cases) {
        // A fresh collector for each case keeps an earlier message from satisfying a later check.
        engine::LoadErrors errors;
        // Adding the same path again replaces the text of the previous case.
        files_.AddInline("lang/ru.json", c.text);
        EXPECT_FALSE(LanguageTable::Load(files_, "ru", errors)) << c.text;
        EXPECT_THAT(errors.Messages(), Contains(c.message)) << errors.Summary();
    }
    engine::LoadErrors errors;
    // No file was added for "el", and the error has to name the one that was looked for.
    EXPECT_FALSE(LanguageTable::Load(files_, "el", errors));
    EXPECT_THAT(errors.Summary(), testing::HasSubstr("assets/lang/el.json"));
}

// One row of the choice test. An empty requested code means that no flag was given, which leaves
// the decision to the environment.
struct LocaleCase {
    const char* label;
    std::map<std::string, std::string> environment;
    std::string requested;
    std::string chosen;
};

// Variables are consulted in the order LC_ALL, LC_MESSAGES, LANG, and the first non-empty one
// decides even when it leads to English: LC_ALL=POSIX gives "en" although LANG names Russian.
// Encoding and modifier are ignored, and the region is tried before the bare language:
// "pt_BR.UTF-8@euro" gives "pt-BR", while "ru_RU" has no regional match and gives "ru".
TEST(LanguageChoiceTest, TheFlagThenTheLocaleThenEnglish) {
    const std::vector<std::string> available = {"en", "pt-BR", "ru"};
    const LocaleCase cases[] = {
        {"nothing set", {}, "", "en"},
        {"LANG", {{"LANG", "ru_RU.UTF-8"}}, "", "ru"},
        {"LC_MESSAGES before LANG",
         {{"LANG", "ru_RU.UTF-8"}, {"LC_MESSAGES", "en_GB.UTF-8"}},
         "",
         "en"},
        {"LC_ALL before all", {{"LC_ALL", "ru_UA"}, {"LC_MESSAGES", "en_US"}}, "", "ru"},
        {"an empty variable is skipped", {{"LC_ALL", ""}, {"LANG", "ru"}}, "", "ru"},
        {"a locale the game does not speak", {{"LANG", "de_DE.UTF-8"}}, "", "en"},
        {"C locale", {{"LANG", "C.UTF-8"}}, "", "en"},
        {"POSIX", {{"LC_ALL", "POSIX"}, {"LANG", "ru_RU"}}, "", "en"},
        {"a regional language first", {{"LANG", "pt_BR.UTF-8@euro"}}, "", "pt-BR"},
        {"a modifier", {{"LANG", "ru_RU@latin"}}, "", "ru"},
        {"the flag wins", {{"LANG", "ru_RU.UTF-8"}}, "en", "en"},
    };
    for (const LocaleCase& c : cases) {
        // Stands in for getenv: null for an unset variable, but an empty string for one set to
        // nothing, so the two can be told apart. The returned pointer stays valid because the map
        // belongs to the case, which outlives the call.
        const auto environment = [&c](const char* name) -> const char* {
            const auto found = c.environment.find(name);
            return found != c.environment.end() ? found->second.c_str() : nullptr;
        };
        EXPECT_EQ(LanguageChoice::Choose(c.requested, available, environment), c.chosen) << c.label;
    }
}

// The shipped languages: the game's default root.
class ShippedLanguages : public testing::Test {
protected:
    // Runs even when an ASSERT ends the test early, so a language installed here never reaches
    // another test.
    ~ShippedLanguages() override { LanguageTable::Install(nullptr); }
    engine::AssetFiles files_;
};

TEST_F(ShippedLanguages, EnglishAndRussianShipComplete) {
    // The comparison is exact, so adding a shipped language means extending this list and the
    // "known" message in the next test.
    EXPECT_EQ(LanguageChoice::AvailableCodes(files_), (std::vector<std::string>{"en", "ru"}));
    engine::LoadErrors errors;
    // Filled through Read and not Load, whose Russian table also answers with English texts and
    // could hide a missing translation.
    LanguageTable english;
    ASSERT_TRUE(english.Read(files_, "en", errors)) << errors.Summary();
    LanguageTable russian;
    ASSERT_TRUE(russian.Read(files_, "ru", errors)) << errors.Summary();

    std::vector<std::string> englishKeys;
    std::vector<std::string> russianKeys;
    for (const auto& [key, text] : english.Texts()) {
        englishKeys.push_back(key);
        EXPECT_FALSE(text.empty()) << key;
    }
    for (const auto& [key, text] : russian.Texts()) {
        russianKeys.push_back(key);
        EXPECT_FALSE(text.empty()) << key;
    }
    // Fails both for a key that Russian lacks and for one that only Russian has.
    EXPECT_EQ(russianKeys, englishKeys);
    // The launcher, the selection screen, the about box, the loading dialog and the HUD.
    for (const char* key :
         {"title.start", "title.about", "selection.battle", "about.credits", "loading.label",
          "hud.gameover.title", "hud.victory.title", "hud.restart", "hud.pause.resume",
          "skill.taunt.title", "item.grenade.content"}) {
        EXPECT_TRUE(english.Has(key)) << key;
    }
    // Russian is written in Cyrillic (two-byte UTF-8 letters from U+0400).
    EXPECT_EQ(russian.Item("title.start"), "\xD0\x9D\xD0\x90\xD0\xA7\xD0\x90\xD0\xA2\xD0\xAC");
}

TEST_F(ShippedLanguages, InstallRefusesAnUnknownLanguageInOneLine) {
    std::string error;
    EXPECT_FALSE(LanguageChoice::Install("xx", files_, error));
    EXPECT_EQ(error, "unknown language \"xx\" (known: en, ru)");
    // Joined into lang/<code>.json this would lead back to the existing English file, yet it is
    // not one of the known codes and is refused.
    EXPECT_FALSE(LanguageChoice::Install("../lang/en", files_, error));

    // Compares through std::string, since == on two char pointers would compare addresses.
    const auto russianLocale = [](const char* name) -> const char* {
        return std::string(name) == "LANG" ? "ru_RU.UTF-8" : nullptr;
    };
    // With no code requested the locale decides, and LANG leads to Russian.
    ASSERT_TRUE(LanguageChoice::Install("", files_, error, russianLocale)) << error;
    ASSERT_NE(LanguageTable::Instance(), nullptr);
    EXPECT_EQ(LanguageTable::Instance()->Code(), "ru");
    // The same locale again, but the explicit code wins and the English table takes the place of
    // the Russian one.
    ASSERT_TRUE(LanguageChoice::Install("en", files_, error, russianLocale)) << error;
    EXPECT_EQ(LanguageTable::Instance()->Item("title.start"), "START");
}

}  // namespace

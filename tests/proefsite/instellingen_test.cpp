/*
 * Tests leesInstellingen, which parses the teacher configuration JSON into Instellingen or returns
 * nothing and explains why through the fout string. One valid file checks the lookups; a table of
 * bad files checks that each refusal names the faulty key or value.
 */
#include "instellingen.h"

#include <gtest/gtest.h>

using proefsite::leesInstellingen;

TEST(Instellingen, AValidConfiguration) {
    std::string fout;
    const auto inst = leesInstellingen(R"({"leerkrachten": [
        {"naam": "Juf Anna", "login": "juf", "wachtwoord": "appel",
         "klassen": [{"id": "k1", "naam": "Groep 7"}, {"id": "k-2_b", "naam": "Groep 8"}], "open": "k-2_b"},
        {"naam": "Meester Bas", "login": "meester", "wachtwoord": "peer", "klassen": []}]})",
                                       fout);
    ASSERT_TRUE(inst) << fout;
    ASSERT_EQ(inst->leerkrachten.size(), 2u);
    // open must be one of the teacher's own class ids and reads as empty when absent; leerkracht
    // matches the login, not the display name.
    EXPECT_EQ(inst->leerkracht("juf")->open, "k-2_b");
    EXPECT_EQ(inst->klas("k1")->naam, "Groep 7");
    EXPECT_EQ(inst->leerkracht("meester")->open, "");
    EXPECT_EQ(inst->leerkracht("Juf Anna"), nullptr);
}

TEST(Instellingen, ABadConfigurationSaysWhy) {
    // met wraps teacher objects into an otherwise valid document, so each case differs by one
    // fault.
    auto met = [](const std::string& leerkrachten) { return R"({"leerkrachten": [)" + leerkrachten + "]}"; };
    const std::string juf =
        R"({"naam": "A", "login": "juf", "wachtwoord": "w", "klassen": [{"id": "k1", "naam": "G"}]})";
    // Class ids must be unique across all teachers and may hold hyphens and underscores but no
    // path parts or spaces; each login may appear only once.
    const std::pair<std::string, std::string> gevallen[] = {
        {"", "JSON"},
        {"{", "JSON"},
        {"[]", "leerkrachten"},
        {met(""), "leerkrachten"},
        {met(R"({"naam": "A", "login": "juf", "klassen": []})"), "wachtwoord"},
        {met(R"({"naam": "A", "login": "", "wachtwoord": "w", "klassen": []})"), "login"},
        {met(R"({"naam": "A", "login": "juf", "wachtwoord": "w"})"), "klassen"},
        {met(juf + "," + juf), "juf"},
        {met(R"({"naam": "A", "login": "juf", "wachtwoord": "w", "klassen": [{"id": "k1"}]})"), "klas"},
        {met(R"({"naam": "A", "login": "juf", "wachtwoord": "w", "klassen": [{"id": "../x", "naam": "G"}]})"),
         "id"},
        {met(R"({"naam": "A", "login": "juf", "wachtwoord": "w", "klassen": [{"id": "a b", "naam": "G"}]})"),
         "id"},
        {met(juf +
             R"(, {"naam": "B", "login": "b", "wachtwoord": "w", "klassen": [{"id": "k1", "naam": "H"}]})"),
         "k1"},
        {met(R"({"naam": "A", "login": "juf", "wachtwoord": "w", "klassen": [], "open": "k1"})"), "open"},
        {met(juf + R"(, {"naam": "B", "login": "b", "wachtwoord": "w", "klassen": [], "open": "k1"})"),
         "open"},
    };
    for (const auto& [json, woord] : gevallen) {
        std::string fout;
        EXPECT_FALSE(leesInstellingen(QByteArray::fromStdString(json), fout)) << json;
        EXPECT_NE(fout.find(woord), std::string::npos) << json << " -> " << fout;
    }
}

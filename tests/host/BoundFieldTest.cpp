// A field bound to a table: what a person types reaches the table and is there on reopening.

#include "host/runtime/objects/ObjectAccess.h"
#include "host/services/SqliteDatabase.h"
#include "tests/host/RuntimeFixture.h"

namespace host::testing {
namespace {

using nlohmann::json;

// Checks the round trip between a table row and a form field against a real SQLite file. SetUp
// writes two rows, noteForm binds one field to the second of them, and a test opens that form,
// types into it and closes it. The typed text is looked for in the file only after closeForm,
// through storedBody's own connection, so the answer comes from the table and not from the
// runtime's memory.
class BoundFieldTest : public RuntimeFixture {
protected:
    void SetUp() override {
        SqliteDatabase database;
        ASSERT_TRUE(database.open(folder_ / "work" / "NOTES.DB", SqliteDatabase::Access::readWriteCreate));
        ASSERT_TRUE(database.execute("CREATE TABLE notes (id INTEGER, body TEXT);"
                                     "INSERT INTO notes VALUES (1, 'first'), (2, 'second');"));
    }

    // The filter runs from 2 to 2 on id, so the field shows the row holding 'second' and the row
    // with id 1 must stay untouched.
    json noteForm() {
        return json::array({
            {{"class", "Field"},
             {"name", "#body"},
             {"rect", {100, 100, 3000, 400}},
             {"table", "notes"},
             {"fieldName", "body"},
             {"filterField", "id"},
             {"filter", {2, 2}}},
        });
    }

    std::string storedBody(int id) {
        SqliteDatabase database;
        EXPECT_TRUE(database.open(folder_ / "work" / "NOTES.DB", SqliteDatabase::Access::readOnly));
        SqliteStatement query = database.prepare("SELECT body FROM notes WHERE id = ?");
        query.bind(1, Value(id));
        EXPECT_EQ(query.step(), SqliteStatement::Step::row);
        return query.column(0).toText();
    }
};

TEST_F(BoundFieldTest, BrokenUtf8FromTheTableIsRepairedBeforeItIsShownOrWrittenBack) {
    // The bytes an editor working on bytes left: é with an x typed between its two bytes.
    {
        // The block closes this connection before the form opens the same file. The blob cast puts
        // the bytes C3 78 A9 into the column as they are, which a text literal could not do
        // legibly.
        SqliteDatabase database;
        ASSERT_TRUE(database.open(folder_ / "work" / "NOTES.DB", SqliteDatabase::Access::readWrite));
        ASSERT_TRUE(database.execute("UPDATE notes SET body = CAST(X'C378A9' AS TEXT) WHERE id = 2;"));
    }
    FormInstance* form = openForm("notes", noteForm());
    Object& body = object(*form, "#body");
    EXPECT_EQ(body.text(), "\xC3\x83x\xC2\xA9") << "each stray byte read as its Latin-1 character";
    EXPECT_EQ(ObjectAccess::handle(*runtime_, &body).value().toText(), body.text());
    ASSERT_TRUE(runtime_->moveTo(*form, body));
    // The key goes in front of the repaired text, so the stored result shows both the edit and the
    // repair: C3 became C3 83, x stayed, and A9 became C2 A9.
    runtime_->keyPress(*form, 0, "!");
    runtime_->closeForm(*form);
    EXPECT_EQ(storedBody(2), "!\xC3\x83x\xC2\xA9");
}

TEST_F(BoundFieldTest, ATypedEditIsWrittenOnClosingAndSurvivesReopening) {
    FormInstance* form = openForm("notes", noteForm());
    UIObject body = ObjectAccess::handle(*runtime_, &object(*form, "#body"));
    ASSERT_EQ(body.value().toText(), "second");
    ASSERT_TRUE(runtime_->moveTo(*form, object(*form, "#body")));
    for (const char* character : {"n", "e", "w"}) runtime_->keyPress(*form, 0, character);
    // Taken while the form is still open, since the handle's field goes with the form. The later
    // checks compare with this copy.
    std::string edited = body.value().toText();
    ASSERT_NE(edited, "second") << "typing changes the value";
    runtime_->closeForm(*form);

    EXPECT_EQ(storedBody(2), edited);
    EXPECT_EQ(storedBody(1), "first") << "only the field's row changes";
    std::string error;
    FormInstance* reopened = runtime_->openForm("notes", error);
    ASSERT_NE(reopened, nullptr) << error;
    EXPECT_EQ(ObjectAccess::handle(*runtime_, &object(*reopened, "#body")).value().toText(), edited);
}

}  // namespace
}  // namespace host::testing

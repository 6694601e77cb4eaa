// The peer of typing into a long note: keys typed into Qt 6's QPlainTextEdit holding a note of
// LENGTH characters in paragraphs of about 300 (as bench/text types into the notebook), the
// editor painting what each key changed before the next, timed per key.
// Usage: qt_typing LENGTH KEYS
#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int length = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int keys = argc > 2 ? std::atoi(argv[2]) : 400;
    const QString paragraph =
        "Every look of a button is a picture from the image table, drawn at the place of the "
        "item and kept until the item changes; a tab keeps its own look while its group "
        "shows another page, and the notebook remembers which note was open last time, so "
        "that the person finds the note where it was left before the form closed.\n";
    QString note;
    while (note.size() < length) note += paragraph;
    note.truncate(length);

    QPlainTextEdit editor;
    editor.setFont(QFont("Liberation Sans", 8));
    editor.resize(200, 160);
    editor.setPlainText(note);
    editor.show();
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(length / 2);
    editor.setTextCursor(cursor);
    editor.setFocus();
    app.processEvents();

    const char typed[] = "word by ";
    const auto start = std::chrono::steady_clock::now();
    for (int key = 0; key < keys; ++key) {
        QTest::keyClick(&editor, typed[key % 8]);
        app.processEvents();  // the editor paints what the key changed
    }
    const auto elapsed = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    std::printf("note of %d characters: %.1f us per key\n", length, elapsed / keys);
    return 0;
}

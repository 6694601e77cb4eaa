// The peer of typing into a note: a key typed into Qt 6's QPlainTextEdit holding a text of
// LENGTH characters and one taken back, each key delivered and the editor repainted, timed per
// key. Run it as: qt_typing_and_back LENGTH KEYS
#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int length = argc > 1 ? atoi(argv[1]) : 1000;
    const int keys = argc > 2 ? atoi(argv[2]) : 2000;
    std::string words;
    while (static_cast<int>(words.size()) < length) words += "word by word ";
    words.resize(static_cast<std::size_t>(length));
    QPlainTextEdit editor;
    editor.setPlainText(QString::fromStdString(words));
    editor.resize(380, 260);
    editor.show();
    if (!QTest::qWaitForWindowExposed(&editor)) return 2;
    editor.moveCursor(QTextCursor::End);
    auto typeOnce = [&](int i) {
        if (i % 2 == 0)
            QTest::keyClick(&editor, Qt::Key_X);
        else
            QTest::keyClick(&editor, Qt::Key_Backspace);
        editor.viewport()->repaint();
    };
    for (int i = 0; i < 200; ++i) typeOnce(i);
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < keys; ++i) typeOnce(i);
    auto t1 = std::chrono::steady_clock::now();
    double us = std::chrono::duration<double, std::micro>(t1 - t0).count() / keys;
    std::printf("qt6 QPlainTextEdit typing into %d characters: %.2f us per key over %d keys\n", length, us, keys);
    return 0;
}

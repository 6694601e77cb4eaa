/*
 * Builds the form that the calendar, clock and strip tests work on, in a directory of the
 * fixture's own. The constructor writes two form files and two pictures, then creates the runtime
 * on the test's clock and observer and the library instance on that runtime. SetUp registers the
 * form's program and opens both forms. A test then sets the clock and calls a method by name,
 * which travels through the dispatcher to UtilityProgram and on to the library. The destructor
 * takes everything down in the reverse order.
 */
#include "utilities/UtilityForm.h"

#include <fstream>
#include <stdexcept>

#include "host/api/FormProgram.h"
#include "host/api/Picture.h"
#include "host/runtime/input/Dispatcher.h"
#include "library/utilities/Calendar.h"
#include "library/utilities/ClockAndStrip.h"
#include "library/utilities/Conversions.h"
#include "utilities/UtilityFixtures.h"

namespace utilities_test {

namespace {

// Ties the form files to the program: description writes this name into them, and SetUp registers
// the program under it.
constexpr const char* moduleName = "utilityForm";
// The two lengths match the lines in the form file, from (240,240) up to y 120 and y 60. At
// midnight the hands therefore stand where the form file put them.
constexpr std::int16_t hourHandLength = 120;
constexpr std::int16_t minuteHandLength = 180;
constexpr std::int16_t stripDelay = 10;

// A strip of four frames, each of its own colour, side by side or one above the other.
void writeStrip(const std::filesystem::path& file, bool sideBySide) {
    // Four frames of 32 pixels make the long side of 128.
    const int width = sideBySide ? 128 : 32;
    const int height = sideBySide ? 32 : 128;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int frame = (sideBySide ? x : y) / 32;
            // Only the lowest byte differs between frames: 0x00, 0x40, 0x80 and 0xC0. The frame
            // number stops at 3, so the product stays within that byte.
            pixels[static_cast<std::size_t>(y * width + x)] = 0xFF000000u | static_cast<std::uint32_t>(0x40 * frame);
        }
    const std::vector<std::uint8_t> png = host::Picture::fromPixels(width, height, std::move(pixels)).pngBytes();
    // The temporary stream is closed at the end of the statement, so the picture is complete on
    // disk before a form is opened.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// The title is the only difference between the two forms; their objects and module are the same.
// The hands start at (240,240), the middle of a face of 480 by 480. The picture names have to
// match the files the constructor writes.
std::string description(std::string_view title) {
    return R"({ "title": ")" + std::string(title) + R"(", "module": ")" + moduleName + R"(",
  "page": { "width": 9000, "height": 6000 },
  "objects": [
    { "class": "Text", "name": "#calendar", "rect": [150, 150, 4500, 2700],
      "font": { "family": "Courier New", "size": 8 } },
    { "class": "Bitmap", "name": "#face", "rect": [5000, 150, 480, 480] },
    { "class": "Line", "name": "#minuteHand", "parent": "#face", "start": [240, 240], "end": [240, 60] },
    { "class": "Line", "name": "#hourHand", "parent": "#face", "start": [240, 240], "end": [240, 120] },
    { "class": "Bitmap", "name": "#textFace", "rect": [5000, 900, 480, 480] },
    { "class": "Text", "name": "#faceLabel", "parent": "#textFace", "rect": [0, 0, 480, 200], "text": "12" },
    { "class": "Line", "name": "#textFaceHand", "parent": "#textFace", "start": [240, 240], "end": [240, 60] },
    { "class": "Bitmap", "name": "#oneHandFace", "rect": [5600, 900, 480, 480] },
    { "class": "Line", "name": "#onlyHand", "parent": "#oneHandFace", "start": [240, 240], "end": [240, 60] },
    { "class": "Text", "name": "#oneHandLabel", "parent": "#oneHandFace", "rect": [0, 0, 480, 200], "text": "12" },
    { "class": "Bitmap", "name": "#strip", "rect": [5000, 1650, 480, 480], "picture": "strip.png" },
    { "class": "Bitmap", "name": "#tallStrip", "rect": [5000, 2400, 480, 480], "picture": "tallStrip.png" }
  ] })";
}

// The form's methods: each forwards to the library as the demonstration forms do.
class UtilityProgram final : public host::FormProgram {
public:
    explicit UtilityProgram(olva::Instance& lib) : lib_(lib) {}

    void install(host::MethodTable& methods) override {
        methods.onCustom("#calendar", "ovxCalendar", [this](host::Arguments& arguments) {
            olva::calendarFunction(lib_, host::argument<std::string>(arguments, 0),
                                   host::argument<olva::CalendarRecord>(arguments, 1));
        });
        // The timer runs the same code as the method, so each tick moves the hands and sets the
        // next interval. The two incomplete faces are connected too; when nothing happens on them,
        // it is the library that declined and not a missing method.
        for (const char* face : {"#face", "#textFace", "#oneHandFace"}) {
            methods.onCustom(face, "setHands", [this](host::Arguments&) { setHands(); });
            methods.on<host::TimerEvent>(face, "timer", [this](host::TimerEvent&) { setHands(); });
        }
        for (const char* strip : {"#strip", "#tallStrip"}) {
            methods.onCustom(strip, "animate", [this](host::Arguments& arguments) {
                olva::showImages(lib_, host::argument<std::int16_t>(arguments, 0),
                                 host::argument<std::string>(arguments, 1), stripDelay);
            });
        }
        // These two are registered under an empty object name; call() sends a call without an
        // object name to the form's root.
        methods.onCustom("", "storeValue", [this](host::Arguments& arguments) {
            olva::setValue(lib_, host::argument<std::string>(arguments, 0), host::argument<host::Value>(arguments, 1));
        });
        methods.onCustom("", "readValue", [this](host::Arguments& arguments) {
            // The value goes back to the caller through the second argument, not as a result of
            // the method.
            host::argument<host::Value>(arguments, 1) = olva::getValue(lib_, host::argument<std::string>(arguments, 0));
        });
    }

private:
    void setHands() { olva::clockSetHands(lib_, hourHandLength, minuteHandLength); }

    // Shared with the fixture and not owned, so the instance has to live until the forms using
    // this program are closed.
    olva::Instance& lib_;
};

}  // namespace

// The files come first and the library last, since it is built on the finished runtime. Its
// settings start the week on Monday, the layout the calendar tests expect.
UtilityForm::UtilityForm() {
    std::ofstream(directory / "utilities.json") << description("Utilities");
    std::ofstream(directory / "other.json") << description("Other");
    writeStrip(directory / "strip.png", true);
    writeStrip(directory / "tallStrip.png", false);
    host::Settings settings;
    settings.formPath = directory.path();
    settings.modulePath = directory.path();
    settings.workingDirectory = directory.path();
    runtime = std::make_unique<host::Runtime>(settings, clock, observer);
    lib = std::make_unique<olva::Instance>(*runtime);
    lib->settings = openingSettings();
}

// Forms are closed while the library their programs refer to still exists, and the library goes
// before the runtime it was built on. A form that SetUp could not open is null and is skipped.
UtilityForm::~UtilityForm() {
    for (host::FormInstance* open : {otherForm, form})
        if (open) runtime->closeForm(*open);
    lib.reset();
    runtime.reset();
}

// The program has to be registered before the first form is opened, because the form file names
// its module. Every program made here works on the same library instance, so values stored through
// one form can be read through the other. Opening happens here and not in the constructor because
// ASSERT macros cannot be used there.
void UtilityForm::SetUp() {
    runtime->provideProgram(moduleName, [this](host::Host&) { return std::make_unique<UtilityProgram>(*lib); });
    std::string error;
    form = runtime->openFormFile(directory / "utilities.json", error);
    ASSERT_NE(form, nullptr) << error;
    otherForm = runtime->openFormFile(directory / "other.json", error);
    ASSERT_NE(otherForm, nullptr) << error;
}

void UtilityForm::setClock(int year, int month, int day, int hour, int minute, int second) {
    clock.set(host::localMilliseconds(year, month, day, hour, minute, second));
}

// Fails the test if the object does not answer to the method. ASSERT only leaves this function, so
// the test itself goes on after such a failure.
void UtilityForm::call(host::FormInstance& onForm, std::string_view objectName, std::string_view method,
                       host::Arguments arguments) {
    host::Runtime::Step step(*runtime);
    host::Object& subject = objectName.empty() ? onForm.root() : object(onForm, objectName);
    ASSERT_TRUE(runtime->dispatcher().callCustom(subject, method, arguments)) << objectName << "." << method;
}

// Throws because a reference cannot stand for a missing object, and ASSERT needs a function that
// returns void. GoogleTest reports the exception as a failure of the running test.
host::Object& UtilityForm::object(const host::FormInstance& onForm, std::string_view name) {
    host::Object* found = onForm.find(name);
    if (!found) throw std::runtime_error("no object " + std::string(name) + " on the test form");
    return *found;
}

}  // namespace utilities_test

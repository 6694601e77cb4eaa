/*
 * Generates a form description as JSON, opens it in a host without a person at it, and clicks its
 * tabs. The shape fixes a layout, the layout fixes each rectangle, and the description is written
 * to a scratch directory from which the session's host opens it. When the form opens, its program
 * sets up and links the tab groups; after that, mouse and move events pass from the group methods
 * to the library, and each ovxOperate call adds to a count held by the session. The library is
 * opened and the program provided before the form opens, and the form is closed before either goes
 * away.
 */
#include "ClickForm.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/api/FormProgram.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/objects/Object.h"
#include "host/runtime/modules/Settings.h"
#include "library/events/FocusMoves.h"
#include "library/events/MouseHandling.h"
#include "library/groups/GroupSetup.h"
#include "library/groups/LinkedTabs.h"
#include "library/items/Lifecycle.h"

namespace bench {

namespace {

// The description names this module and the session provides its program under the same name, so
// both uses must stay equal.
constexpr const char* moduleName = "clickBench";

// The template form's measures, in twips.
constexpr int topTabWidth = 1050;
constexpr int topTabHeight = 300;
constexpr int sideTabWidth = 1245;
constexpr int sideTabHeight = 240;
// Seven pairs a row and fifteen rows keep a hundred pairs within the largest page (32,767 twips).
constexpr int pairsPerRow = 7;

// Keeps only the last two digits, padded with a zero: 7 gives "07", 100 gives "00" and 123 gives
// "23". The hundreds are left to itemName.
std::string twoDigits(int number) {
    const std::string digits = std::to_string(number % 100);
    return digits.size() == 1 ? "0" + digits : digits;
}

// Item names are unique on a form; the last two characters are the item's number in its group.
std::string itemName(int code, int pair, int index, const FormShape& shape) {
    std::string name = "#ovx" + std::to_string(code) + "_";
    if (shape.linkedPairs > 1) name += "p" + std::to_string(pair) + "_";
    // Without the hundreds, items 23 and 123 would share a name. With several pairs, item 123 of
    // the first pair's main group is #ovx501_p1_1_23; with one pair, item 2 is just #ovx501_02.
    if (index > 99) name += std::to_string(index / 100) + "_";
    return name + twoDigits(index);
}

std::string mainGroupName(int pair) { return "#mainTabs" + std::to_string(pair) + "_01"; }
std::string subGroupName(int pair) { return "#subTabs" + std::to_string(pair) + "_02"; }

// The rectangle is measured from the parent tab's corner and inset from its edges: a top tab of
// 1050 by 300 gets a label of 870 by 210.
nlohmann::json label(const std::string& parent, int width, int height, const std::string& text) {
    return {{"class", "Text"}, {"parent", parent}, {"rect", {90, 30, width - 180, height - 90}}, {"text", text},
            {"font", {{"family", "Liberation Sans"}, {"size", 8}, {"color", "#000000"}}}};
}

// A form holds at most 2,000 objects: the clicks' pair has its labels, up to a hundred items a
// group, and the other pairs' items, which no click touches, go without.
bool isLabelled(int pair, int item) { return pair == 1 && item <= 100; }

struct Layout {
    int tabsPerRow;
    int mainWidth;
    int mainHeight;
    int cellWidth;
    int cellHeight;
};

Layout layoutOf(const FormShape& shape) {
    Layout layout{};
    // Up to four tabs keep a row of four; more go twenty to a row, rounded up, so 21 tabs take two
    // rows.
    layout.tabsPerRow = shape.mainTabs <= 4 ? 4 : 20;
    const int rows = (shape.mainTabs + layout.tabsPerRow - 1) / layout.tabsPerRow;
    layout.mainWidth = layout.tabsPerRow * topTabWidth + 30;
    layout.mainHeight = rows * topTabHeight + 30;
    // A cell is the room for one pair with its gaps. The default shape gives a main box of 4230 by
    // 330 and a cell of 4530 by 2070, so seven columns with the margins take 32,010 twips and
    // fifteen rows 31,350.
    layout.cellWidth = std::max(4500, layout.mainWidth + 300);
    layout.cellHeight = layout.mainHeight + shape.subTabs * sideTabHeight + 300;
    return layout;
}

nlohmann::json descriptionOf(const FormShape& shape) {
    const Layout layout = layoutOf(shape);
    nlohmann::json objects = nlohmann::json::array();
    for (int pair = 1; pair <= shape.linkedPairs; ++pair) {
        // Pairs fill a row from the left before starting the next. With the default shape, pair 9
        // lies in the second column of the second row, at 4680, 2220.
        const int x = 150 + ((pair - 1) % pairsPerRow) * layout.cellWidth;
        const int y = 150 + ((pair - 1) / pairsPerRow) * layout.cellHeight;
        objects.push_back({{"class", "Box"}, {"name", mainGroupName(pair)},
                           {"rect", {x, y, layout.mainWidth, layout.mainHeight}}});
        for (int tab = 1; tab <= shape.mainTabs; ++tab) {
            const std::string name = itemName(501, pair, tab, shape);
            // Tab positions count from the main box's corner, so x and y are not added again. With
            // twenty to a row, tab 21 starts the second row at 15, 315.
            const int column = (tab - 1) % layout.tabsPerRow;
            const int row = (tab - 1) / layout.tabsPerRow;
            objects.push_back({{"class", "Bitmap"}, {"name", name}, {"parent", mainGroupName(pair)},
                               {"rect", {15 + column * topTabWidth, 15 + row * topTabHeight, topTabWidth, topTabHeight}},
                               {"tabStop", true}});
            if (isLabelled(pair, tab))
                objects.push_back(label(name, topTabWidth, topTabHeight, std::to_string(tab) + " Tab #" + std::to_string(tab)));
        }
        // The sub-group's box starts 60 twips below the main box. Six side tabs end 1830 twips
        // into the default cell, which leaves 240 before the next row of pairs.
        objects.push_back({{"class", "Box"}, {"name", subGroupName(pair)},
                           {"rect", {x + 2770, y + layout.mainHeight + 60, sideTabWidth + 15, shape.subTabs * sideTabHeight}}});
        for (int tab = 1; tab <= shape.subTabs; ++tab) {
            const std::string name = itemName(502, pair, tab, shape);
            objects.push_back({{"class", "Bitmap"}, {"name", name}, {"parent", subGroupName(pair)},
                               {"rect", {0, (tab - 1) * sideTabHeight, sideTabWidth, sideTabHeight}}, {"tabStop", true}});
            if (isLabelled(pair, tab)) objects.push_back(label(name, sideTabWidth, sideTabHeight, "sideTab #" + std::to_string(tab)));
        }
    }
    // The page is only as large as the cells in use: three default pairs need one row, 13,890 by
    // 2370 twips.
    const int columns = std::min(shape.linkedPairs, pairsPerRow);
    const int rows = (shape.linkedPairs + pairsPerRow - 1) / pairsPerRow;
    return {{"title", "Clicks"}, {"module", moduleName},
            {"page", {{"width", 300 + columns * layout.cellWidth}, {"height", 300 + rows * layout.cellHeight}}},
            {"objects", objects}};
}

// The form's methods: its groups set up and linked when it opens, and the group methods that
// hand the mouse and move events of their items to the library.
class ClickProgram final : public host::FormProgram {
public:
    ClickProgram(host::Host& host, olva::Instance& lib, const FormShape& shape, std::int64_t& notifications)
        : host_(host), lib_(lib), shape_(shape), notifications_(notifications) {}

    void install(host::MethodTable& methods) override {
        methods.on<host::Event>("", "open", [this](host::Event&) { setUpGroups(); });
        // The count belongs to the ClickSession and is held here by reference, so it can be read
        // while the form is open.
        methods.onCustom("", "ovxOperate", [this](host::Arguments&) { ++notifications_; });
        for (int pair = 1; pair <= shape_.linkedPairs; ++pair)
            for (const std::string& group : {mainGroupName(pair), subGroupName(pair)}) installGroupMethods(methods, group);
    }

private:
    void setUpGroups() {
        // Both groups of a pair are initialised before they are linked. The names must be those
        // descriptionOf gave the boxes.
        for (int pair = 1; pair <= shape_.linkedPairs; ++pair) {
            host::UIObject main(host_), sub(host_);
            main.attach(mainGroupName(pair));
            sub.attach(subGroupName(pair));
            olva::ovxInit(lib_, main, 1);
            olva::ovxInit(lib_, sub, 1);
            olva::ovxLinkAttach(lib_, main, sub);
        }
    }

    void installGroupMethods(host::MethodTable& methods, const std::string& group) {
        for (const auto& [method, word] : {std::pair{"mouseDown", "down"}, std::pair{"mouseUp", "up"}}) {
            // The handler outlives this loop, so it keeps its own copy of the word. An event aimed
            // at the group's box itself is not offered to the library, and the default action is
            // disabled only when the library answers true.
            methods.on<host::MouseEvent>(group, method, [this, word = std::string(word)](host::MouseEvent& event) {
                if (!event.isTargetSelf() && olva::anyMouse(lib_, event, word)) event.disableDefault();
            });
        }
        for (const char* word : {"depart", "canArrive", "arrive"}) {
            methods.on<host::MoveEvent>(group, word, [this, word = std::string(word)](host::MoveEvent& event) {
                if (olva::anyMove(lib_, event, word)) event.disableDefault();
            });
        }
    }

    host::Host& host_;
    olva::Instance& lib_;
    FormShape shape_;
    std::int64_t& notifications_;
};

host::Point centreOf(const host::Object& object) {
    const host::Rect rect = object.pageRect();
    return host::Point(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

}  // namespace

ClickForm::ClickForm(const FormShape& shape) : shape_(shape) {
    std::filesystem::copy_file(host::Settings::home() / "share" / "olva" / "demo" / "ovxIcons.db",
                               directory_ / "ovxIcons.db");
    // The temporary stream closes at the end of this statement, so the description is completely
    // written before a session opens it.
    std::ofstream(description()) << descriptionOf(shape).dump(1) << "\n";
    if (shape.mainTabs < 3 || shape.linkedPairs < 1) throw std::invalid_argument("a click form has three main tabs or more");
    // The clicks use tabs 2 and 3 of the first pair, which is why three main tabs and one pair are
    // the least a form can have.
    firstTab_ = itemName(501, 1, 2, shape);
    secondTab_ = itemName(501, 1, 3, shape);
}

ClickSession::ClickSession(const ClickForm& clickForm, host::Observer& observer,
                           const std::function<void(host::Runtime&)>& before) {
    host::Settings settings;
    settings.formPath = settings.modulePath = settings.workingDirectory = clickForm.directory();
    runtime_ = std::make_unique<host::Runtime>(settings, clock_, observer);
    library_ = std::make_unique<olva::Instance>(*runtime_);
    olva::openLibrary(*library_);
    if (!library_->olvaInitOkay) throw std::runtime_error("the image table did not load");
    const FormShape shape = clickForm.shape();
    // The lambda is handed to the runtime, so it copies the shape instead of referring to this
    // constructor's local. It also holds this session's address, one reason the session cannot be
    // copied.
    runtime_->provideProgram(moduleName, [this, shape](host::Host& host) {
        return std::make_unique<ClickProgram>(host, *library_, shape, notifications_);
    });
    if (before) before(*runtime_);
    std::string error;
    form_ = runtime_->openFormFile(clickForm.description(), error);
    if (form_ == nullptr) throw std::runtime_error(error);
    // The centres are worked out once here, so that a click spends no time looking up tabs by
    // name.
    for (int index = 0; index < 2; ++index) {
        const host::Object* tab = form_->find(index == 0 ? clickForm.firstTab() : clickForm.secondTab());
        if (tab == nullptr) throw std::runtime_error("the form lacks the tabs to click on");
        tabs_[index] = centreOf(*tab);
    }
}

// The order matters: the form's methods refer to the library, so the form closes first, and the
// library was built on the runtime, so it goes before the runtime.
ClickSession::~ClickSession() {
    runtime_->closeForm(*form_);
    olva::closeLibrary(*library_);
    library_.reset();
    runtime_.reset();
}

// The button calls take no position, so the pointer must be moved first. The count must not be
// negative, since -1 % 2 is -1 in C++ and would index outside the two tabs.
void ClickSession::click(std::int64_t count) {
    runtime_->pointerMove(*form_, tabs_[count % 2]);
    runtime_->buttonDown(*form_, host::MouseButton::left);
    runtime_->buttonUp(*form_, host::MouseButton::left);
}

// The second field of statm is the resident set in pages. With pages of 4096 bytes, 2560 pages
// give 10,240 KiB; if the file cannot be opened the result is 0.
long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives this value in KiB already, so it is not converted. It is a high-water mark that
    // does not fall when memory is released.
    return usage.ru_maxrss;
}

}  // namespace bench

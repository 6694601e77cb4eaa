#pragma once
// The objects of a form shaped like the template form: a box of push buttons, top tabs with
// labels, and side tabs with labels inside a further box, plus a field and a third tab group
// for chains of links.

#include <string>

namespace olva::test {

inline std::string tabObjects(const std::string& group, const std::string& code, int count) {
    std::string objects;
    for (int number = 1; number <= count; ++number) {
        const std::string name = "#ovx" + code + "_0" + std::to_string(number);
        objects += R"(,{"class": "Bitmap", "name": ")" + name + R"(", "parent": ")" + group +
                   R"(", "rect": [0, )" + std::to_string(number * 250) + R"(, 1200, 240]})";
        objects += R"(,{"class": "Text", "parent": ")" + name + R"(", "rect": [100, 20, 1000, 200], "text": ")" + name + R"("})";
    }
    return objects;
}

inline std::string templateLikeObjects() {
    std::string objects = R"(
        {"class": "Box", "name": "#btnBox_01", "rect": [0, 0, 3000, 300]},
        {"class": "Bitmap", "name": "#ovx001", "parent": "#btnBox_01", "rect": [0, 0, 600, 300]},
        {"class": "Bitmap", "name": "#ovx002", "parent": "#btnBox_01", "rect": [600, 0, 600, 300]},
        {"class": "Bitmap", "name": "#ovx005", "parent": "#btnBox_01", "rect": [1200, 0, 600, 300]},
        {"class": "Bitmap", "name": "#ovx004", "parent": "#btnBox_01", "rect": [1800, 0, 600, 300]},
        {"class": "Bitmap", "name": "#ovx003_1", "parent": "#btnBox_01", "rect": [2400, 0, 600, 300]},
        {"class": "Box", "name": "#ovxTabs_01", "rect": [0, 400, 1300, 1300]})";
    objects += tabObjects("#ovxTabs_01", "501", 4);
    objects += R"(,{"class": "Box", "name": "#Box45", "rect": [1400, 400, 1400, 2000]})";
    objects += R"(,{"class": "Box", "name": "#ovxTabs_02", "parent": "#Box45", "rect": [0, 0, 1300, 1900]})";
    objects += tabObjects("#ovxTabs_02", "502", 6);
    objects += R"(,{"class": "Bitmap", "name": "#ovx099_07", "parent": "#ovxTabs_02", "rect": [0, 1750, 1200, 240]})";
    objects += R"(,{"class": "Box", "name": "#ovxTabs_03", "rect": [3000, 400, 1300, 1300]})";
    objects += tabObjects("#ovxTabs_03", "503", 3);
    objects += R"(,{"class": "Field", "name": "#field", "rect": [0, 2600, 1500, 300]})";
    return objects;
}

}  // namespace olva::test

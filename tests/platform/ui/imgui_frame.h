// ImGuiFrame: a live ImGui frame with the built-in font, to see what UI code puts in the draw
// lists without a window.
#pragma once

#include <imgui/imgui.h>  // the tests are not given the imgui include folder

#include <glm/glm.hpp>

namespace uitest {

class ImGuiFrame {
public:
    explicit ImGuiFrame(glm::vec2 size) : context_(ImGui::CreateContext()) {
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // no imgui.ini left in the working folder
        io.DisplaySize = ImVec2(size.x, size.y);
        io.DeltaTime = 1.0f / 60.0f;
        io.Fonts->AddFontDefault();
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        ImGui::NewFrame();
    }
    ~ImGuiFrame() {
        ImGui::EndFrame();
        ImGui::DestroyContext(context_);
    }
    ImGuiFrame(const ImGuiFrame&) = delete;
    ImGuiFrame& operator=(const ImGuiFrame&) = delete;
    int vertices() const { return ImGui::GetBackgroundDrawList()->VtxBuffer.Size; }
    int foregroundVertices() const { return ImGui::GetForegroundDrawList()->VtxBuffer.Size; }

private:
    ImGuiContext* context_;
};

}  // namespace uitest

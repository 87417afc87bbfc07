#pragma once

#include <functional>
#include <string>
#include <vector>

#include "toolkit/MouseMoveAwayHook.h"
#include "toolkit/View.h"

using EventLog = std::vector<std::string>;

/// Writes what happens to it into a log, such as "knob mouse 5,7", and then does what the test wants.
class ProbeView : public VXUI::CView, public CMouseMoveAwayHook {
public:
    using Context = VXUI::CDrawContext;
    using Drag = VXUI::CDragContainer;

    ProbeView(std::string name, const CRect& rect, EventLog& log)
        : CView(rect), m_name(std::move(name)), m_log(log) {}
    ~ProbeView() override { Note("destroyed"); }

    void drawOGL() override { Run(onDraw); }
    void mouse(Context* context, CPoint& where, long buttons) override {
        Note("mouse", where);
        lastButtons = buttons;
        Run(onMouse, context);
    }
    void mouseMove(Context* /*context*/, CPoint& where, long /*buttons*/) override {
        Note("move", where);
        Run(onMove);
    }
    void MouseMovedAway(Context* /*context*/) override { Note("away"); }
    bool onWheel(Context* context, const CPoint& where, float distance) override {
        Note("wheel", where);
        lastDistance = distance;
        Run(onMouse, context);
        return true;
    }
    long onKeyDown(KeyCode& key) override {
        Note("key");
        lastKey = key;
        return keyAnswer;
    }
    void looseFocus(Context* /*context*/) override { Note("unfocused"); }
    void onDragEnter(Context* /*context*/, Drag* /*drag*/, const CPoint& where) override {
        Note("enter", where);
    }
    void onDragMove(Context* /*context*/, Drag* /*drag*/, const CPoint& where) override {
        Note("over", where);
    }
    void onDragLeave(Context* /*context*/, Drag* /*drag*/, const CPoint& /*where*/) override {
        Note("leave");
    }
    bool onDrop(Context* /*context*/, Drag* drag, const CPoint& where) override {
        Note("drop", where);
        Run(onDropped, drag);
        return true;
    }

    void Note(const std::string& event) { m_log.push_back(m_name + " " + event); }
    void Note(const std::string& event, CPoint where) {
        Note(event + " " + std::to_string(where.h) + "," + std::to_string(where.v));
    }

    std::function<void()> onDraw;
    std::function<void(Context*)> onMouse;  ///< also for the wheel
    std::function<void()> onMove;
    std::function<void(Drag*)> onDropped;
    long keyAnswer = VXUI::kKeyNotHandled;

    long lastButtons = 0;
    float lastDistance = 0.0f;
    KeyCode lastKey;

private:
    template <class Action, class... Args>
    static void Run(const Action& action, Args... args) {
        if (action) {
            action(args...);
        }
    }

    std::string m_name;
    EventLog& m_log;
};

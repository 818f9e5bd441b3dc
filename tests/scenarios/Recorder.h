#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace cs::test {

// A behaviour that writes every hook it gets into a shared journal as
// "<object>.<hook>", so tests can check order and delivery.
class Recorder : public Described<Recorder, Behaviour> {
public:
    static std::vector<std::string>& journal()
    {
        static std::vector<std::string> lines;
        return lines;
    }

    Handle<GameObject> other;  // a reference, to check remapping of copies
    int calls = 0;

    void awake() override { note("awake"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void onContact(GameObject& o) override { note("contact:" + o.name()); }
    void onTrigger(GameObject& o) override { note("trigger:" + o.name()); }

    void Ping()
    {
        ++calls;
        note("Ping");
    }
    void ScheduleAgain() { invoke("Ping", 0.0f); }

    // Lets tests reach the protected helpers.
    void schedule(const std::string& op, float delay) { invoke(op, delay); }
    void cancel(const std::string& op) { cancelInvoke(op); }
    void takeUpdates(bool on) { setUpdating(on); }

    static void describe(Describe<Recorder>& d)
    {
        d.name("Recorder")
            .field("other", &Recorder::other)
            .operation("Ping", &Recorder::Ping)
            .operation("ScheduleAgain", &Recorder::ScheduleAgain);
    }

private:
    void note(const std::string& what) { journal().push_back(owner()->name() + "." + what); }
};

// A fresh runtime and an empty journal for each test, and ways to read the journal.
class RecorderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Recorder::journal().clear();
        rt.log().setEcho(false);
    }

    // Index of a journal line (to compare orders), or -1.
    static long at(const std::string& line)
    {
        auto& j = Recorder::journal();
        auto it = std::find(j.begin(), j.end(), line);
        return it == j.end() ? -1 : it - j.begin();
    }
    static int times(const std::string& line)
    {
        auto& j = Recorder::journal();
        return static_cast<int>(std::count(j.begin(), j.end(), line));
    }

    Runtime rt;
};

// A named object, optionally created inactive.
inline std::unique_ptr<GameObject> object(const std::string& name, bool active = true)
{
    auto o = std::make_unique<GameObject>(name);
    o->setActive(active);
    return o;
}

}  // namespace cs::test

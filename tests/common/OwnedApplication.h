#pragma once

#include <QCoreApplication>

#include <gtest/gtest.h>

// The one application object of a test program (QApplication for window tests, QGuiApplication for painting
// ones), made on first use. It is deleted after the last test: before the program's static objects and Qt's
// own globals go, and with everything it made on the way (a leak check at exit finds nothing of it).
template <typename App>
App& ownedApplication() {
    static App* const app = [] {
        static int argc = 1;
        static char name[] = "corvane_tests";
        static char* argv[] = {name, nullptr};
        auto* made = new App(argc, argv);
        class DeleteAfterTheLastTest : public ::testing::Environment {
        public:
            explicit DeleteAfterTheLastTest(App* application) : m_app(application) {}
            void TearDown() override { delete m_app; }

        private:
            App* m_app;
        };
        ::testing::AddGlobalTestEnvironment(new DeleteAfterTheLastTest(made));
        return made;
    }();
    return *app;
}

#pragma once
// A fresh temporary program folder (which is also the data folder) for one
// test; removed afterwards. Dialog scripts and records start empty.
#include <QTemporaryDir>
#include <QString>
#include <gtest/gtest.h>

// A time budget for a speed check: the figure a quiet machine meets, with
// room for a busy one (test programs run side by side, and build machines
// are slower). GARVENDO_TEST_SLACK sets the factor; it is 3 unless set.
double Budget(double ms);

class TestEnv : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QString Folder() const { return dir_.path(); }
    QString PathOf(const QString& name) const { return dir_.path() + "/" + name; }
    // Closes the main window as a test that showed it leaves it: its
    // leaving question answered Yes, the windows closed deleted, and the
    // session as a new start finds it.
    static void CierraPrincipal();
private:
    QTemporaryDir dir_;
};

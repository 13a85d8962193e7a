#pragma once
// A fresh temporary program folder (which is also the data folder) for one
// test; removed afterwards. Dialog scripts and records start empty.
#include <QTemporaryDir>
#include <QString>
#include <gtest/gtest.h>

class TestEnv : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QString Folder() const { return dir_.path(); }
    QString PathOf(const QString& name) const { return dir_.path() + "/" + name; }
private:
    QTemporaryDir dir_;
};

/*
 * Runs menu items through their QAction and counts the effects, to show that the profile string
 * decides which positions may run and that pending items stay visible but disabled. The profile is
 * global, so the fixture empties it after each test.
 */
#include "shell/Comandos.h"

#include "common/Basico_Perfil.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

class Comandos : public TestEnv {
protected:
    void TearDown() override {
        Basico::Perfil_Actual.clear();
        TestEnv::TearDown();
    }
};

TEST_F(Comandos, ItemsRunOnlyWhenTheProfileAllowsTheirPosition) {
    QMenu menu;
    int runs = 0;
    QAction* ventas = comandos::Agrega(&menu, "mnuA", "&A", 1, [&] { ++runs; });
    QAction* libre = comandos::Agrega(&menu, "mnuB", "&B", 0, [&] { runs += 10; });
    EXPECT_EQ(comandos::Posicion(ventas), 1);
    EXPECT_EQ(comandos::Posicion(libre), 0);

    Basico::Perfil_Actual = "0111111111";   // sales denied
    ventas->trigger();
    libre->trigger();
    EXPECT_EQ(runs, 10);
    Basico::Perfil_Actual = "1";            // shorter profile: the rest allowed
    ventas->trigger();
    EXPECT_EQ(runs, 11);
    // Positions count from 1: position 2 reads the x, which is not a 1, and is denied; position 3
    // lies past the end and is allowed.
    Basico::Perfil_Actual = "1x";
    EXPECT_FALSE(comandos::Permitido(2));
    EXPECT_TRUE(comandos::Permitido(3));
}

TEST_F(Comandos, PendingItemsAreShownDisabled) {
    QMenu menu;
    QAction* item = comandos::Pendiente(&menu, "mnuP", "&P", 7);
    EXPECT_FALSE(item->isEnabled());
    EXPECT_TRUE(item->isVisible());
    EXPECT_EQ(comandos::Posicion(item), 7);
    EXPECT_EQ(item->objectName(), "mnuP");
}

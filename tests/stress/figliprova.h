#pragma once
// A posting of issued documents run in a child process killed after its k-th
// archive write, and the archives of issued documents compared whole.
#include "document_maint/revisioneprova.h"
#include "stress/figli.h"

class FigliProva : public Figli<RevisioneProva> {
public:
    static void uguali(const Archivi& a, const Archivi& b) {
        EXPECT_EQ(differenze(a.xx, b.xx), QStringList());
        EXPECT_EQ(differenze(a.ma, b.ma), QStringList());
        EXPECT_EQ(differenze(a.mm, b.mm), QStringList());
        EXPECT_EQ(differenze(a.iv, b.iv), QStringList());
        EXPECT_EQ(differenze(a.sd, b.sd), QStringList());
    }
};

/*
 * Answers the deletion confirmation from the static `risposta`, which the hook copies into
 * `appoggio` when it runs, so a test may set it after SetUp.
 */
#pragma once
// "Cancellazione archivi" over the installation of InstallazioneProva with
// company AC in years 2002 and 2003; the confirmation answers `risposta`.
#include <QComboBox>

#include "companies/cancella.h"
#include "installazioneprova.h"

class CancellazioneProva : public InstallazioneProva {
public:
    static void SetUpTestSuite() {
        preparamodello([] {
            for (const char* anno : {"2002", "2003"}) EXPECT_EQ(creaarchiviazienda(dirdati, anno, "AC"), 0);
        });
    }

    void SetUp() override {
        InstallazioneProva::SetUp();
        confermacancellazione = [] { appoggio = risposta; };
    }
    void TearDown() override {
        confermacancellazione = nullptr;
        InstallazioneProva::TearDown();
    }

    static void scegli(Cancella& w, const QString& azienda, const QString& anno) {
        auto* c1 = w.findChild<QComboBox*>("Combo1");
        c1->setCurrentIndex(c1->findText(azienda));
        // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so it
        // is sent by hand before the year is looked up in Combo2.
        emit c1->activated(c1->currentIndex());
        auto* c2 = w.findChild<QComboBox*>("Combo2");
        c2->setCurrentIndex(c2->findText(anno));
    }

    static inline QString risposta;
};

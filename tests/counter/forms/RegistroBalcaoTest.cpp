#include "counter/forms/RegistroBalcao.h"
#include "counter/TFrmCartaoRotativoVinculo.h"
#include "ui/RegistroJanelas.h"

#include <gtest/gtest.h>

// The main menu's "Vínculo de cartão rotativo" opens the card link window.
TEST(RegistroBalcaoTest, MenuAbreOVinculoDeCartaoRotativo)
{
    RegistroJanelas::Limpar();
    RegistrarBalcao();
    EXPECT_EQ(RegistroJanelas::Janela(QStringLiteral("actMovimentacaoVinculoCartaoRotativo")).Classe,
        &TFrmCartaoRotativoVinculo::staticMetaObject);
    RegistroJanelas::Limpar();
}

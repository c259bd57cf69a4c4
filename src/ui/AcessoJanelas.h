#pragma once

#include <QString>

/// What the window framework asks of access control: the logged-in user's rights, the names
/// of functionalities for hints, and the check of another user's login for authorisations.
/// Access control sits above the windows, so start-up installs it here.
class IAcessoJanelas
{
public:
    virtual ~IAcessoJanelas() = default;

    /// The logged-in user's access type to a functionality of the catalogue.
    virtual int ObterTipoAcesso(int IdFuncionalidade) const = 0;
    virtual QString NomeFuncionalidade(int IdFuncionalidade) const = 0;
    /// The logged-in user's login (lower case); empty before a login.
    virtual QString LoginAtual() const = 0;
    /// Checks login and password without changing anything; raises the login error.
    /// The user's number.
    virtual int ValidarLogin(const QString& Login, const QString& Senha) = 0;
    /// Whether the user of that login may execute the functionality; his number in IdUsuario.
    virtual bool LoginTemPermissao(int IdFuncionalidade, const QString& Login, int& IdUsuario) = 0;
};

/// Installs access control for the windows (nullptr: none; every right is then refused).
/// The caller keeps ownership.
void DefinirAcessoJanelas(IAcessoJanelas* acesso);
/// The installed access control, or nullptr.
IAcessoJanelas* AcessoJanelas();

/// The access type a window applies to a functionality: fixed for the special numbers
/// (always or never allowed), otherwise what access control says; none without it.
int TipoAcessoJanela(int IdFuncionalidade);
/// The functionality's name for hints; empty without access control.
QString NomeFuncionalidadeJanela(int IdFuncionalidade);

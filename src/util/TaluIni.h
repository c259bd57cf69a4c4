#pragma once

#include <QString>
#include <QStringList>

/// A plain Windows INI file, read and written the way the Windows profile functions do,
/// without caching: every call opens the file, does one thing and closes it, so a value
/// written is seen by the next read, also by another running program.
///
/// Reading: section and key names compare without letter case; blanks around names and
/// values are ignored and one pair of double quotes around a value is removed. Lines
/// starting with ";" or "#" are comments. Files in UTF-8 are read as such, anything else
/// as Windows-1252 (legacy files).
///
/// Writing keeps everything else in the file as it was: comments, blank and unknown
/// lines, order, line endings (CRLF or LF), encoding and a UTF-8 byte-order mark. An
/// existing key is replaced in place, a new key goes at the end of its section, a new
/// section at the end of the file; a new file is UTF-8 with CRLF. Writes are atomic and
/// serialised between processes by a lock file beside the file ("<file>.lock"); failures
/// raise EKelvora.
class TArquivoIni
{
public:
    explicit TArquivoIni(QString caminho);

    /// The value, or Padrao when the file, the section or the key is missing.
    QString LerTexto(const QString& Secao, const QString& Chave, const QString& Padrao) const;
    /// The value as a whole number, or Padrao when it is missing or not a whole number.
    int LerInteiro(const QString& Secao, const QString& Chave, int Padrao) const;
    /// Creates the file, the section or the key as needed. Values with blanks at either
    /// end or surrounded by quotes are written quoted, so they read back unchanged;
    /// names or values with line breaks (and names with "=" or "]") raise EKelvora.
    void GravarTexto(const QString& Secao, const QString& Chave, const QString& Valor);
    void GravarInteiro(const QString& Secao, const QString& Chave, int Valor);
    bool ExisteChave(const QString& Secao, const QString& Chave) const;
    /// Key names of the section in file order, each once.
    QStringList LerChaves(const QString& Secao) const;
    /// Removes every line of the key from the section; nothing happens when it is missing.
    void ApagarChave(const QString& Secao, const QString& Chave);
    QString Caminho() const { return m_caminho; }

private:
    QString m_caminho;
};

/// The workstation's shared settings file: PastaAplicacao() + "TALU.INI".
QString CaminhoTaluIni();
QString LerTextoIni(const QString& Secao, const QString& Chave, const QString& Padrao);
int LerInteiroIni(const QString& Secao, const QString& Chave, int Padrao);
void GravarTextoIni(const QString& Secao, const QString& Chave, const QString& Valor);
void GravarInteiroIni(const QString& Secao, const QString& Chave, int Valor);

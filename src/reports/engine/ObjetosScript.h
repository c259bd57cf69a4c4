#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

/// The band a script event is running for, as `Banda` in the script.
class TBandaScript : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Nome MEMBER Nome CONSTANT)
    Q_PROPERTY(bool Visivel MEMBER Visivel)
    Q_PROPERTY(double Altura MEMBER Altura)

public:
    using QObject::QObject;
    QString Nome;
    bool Visivel = true;
    double Altura = 0;
};

/// The object a script event is running for, as `Objeto` in the script: its text before
/// (before print) or after (on print) the expressions were evaluated.
class TObjetoScript : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Nome MEMBER Nome CONSTANT)
    Q_PROPERTY(bool Visivel MEMBER Visivel)
    Q_PROPERTY(QString Texto MEMBER Texto)
    Q_PROPERTY(QVariant Valor MEMBER Valor)
    Q_PROPERTY(QString Cor MEMBER Cor)
    Q_PROPERTY(bool Negrito MEMBER Negrito)

public:
    using QObject::QObject;
    QString Nome;
    bool Visivel = true;
    QString Texto;
    QVariant Valor;
    QString Cor;
    bool Negrito = false;
};

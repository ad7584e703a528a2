-- Charge sheet.

CREATE TABLE PreferenceCard (
    PreferenceCardPK AUTOKEY,
    Code VARCHAR(10),
    Descript VARCHAR(50),
    Surgery INTEGER,
    ProviderPK INTEGER,
    Note VARCHAR(1000)
);

CREATE TABLE PreferenceCardDetail (
    PreferenceCardDetailPK AUTOKEY,
    PreferenceCardPK INTEGER,
    DetailType VARCHAR(25),
    CodesetPK INTEGER,
    Qty INTEGER,
    Comment VARCHAR(100)
);

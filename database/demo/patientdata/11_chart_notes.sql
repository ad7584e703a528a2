-- Order sheet templates of the intra-operative order sheet.

INSERT INTO OrderSheetTemplate (OrderSheetTemplatePK, Code, Descript) VALUES
    (250, 'GENSURG', 'General surgery intra-op orders'),
    (251, 'ORTHO', 'Orthopaedic intra-op orders');

INSERT INTO OrderSheetTemplateItem (OrderSheetTemplateItemPK, OrderSheetTemplatePK, ItemText, HasAmount, AmountUnits) VALUES
    (250, 250, 'Ancef IV before incision', 1, 'g'),
    (251, 250, 'Lactated Ringer''s', 1, 'mL'),
    (252, 250, 'Sequential compression devices', 0, ''),
    (253, 251, 'Vancomycin IV before incision', 1, 'mg'),
    (254, 251, 'Tourniquet', 0, '');

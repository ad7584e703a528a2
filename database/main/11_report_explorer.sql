-- Report explorer.

CREATE TABLE rb_field (
    table_name VARCHAR(60),
    field_name VARCHAR(60),
    field_alias VARCHAR(60),
    datatype VARCHAR(60),
    selectable VARCHAR(1),
    searchable VARCHAR(1),
    sortable VARCHAR(1),
    autosearch VARCHAR(1),
    mandatory VARCHAR(1),
    PRIMARY KEY (table_name, field_name)
);

CREATE TABLE rb_join (
    table_name1 VARCHAR(60),
    table_name2 VARCHAR(60),
    join_type VARCHAR(60),
    field_names1 VARCHAR(255),
    operators VARCHAR(60),
    field_names2 VARCHAR(255),
    PRIMARY KEY (table_name1, table_name2)
);

CREATE TABLE rb_table (
    table_name VARCHAR(60),
    table_alias VARCHAR(60),
    table_id INTEGER,
    PRIMARY KEY (table_name)
);

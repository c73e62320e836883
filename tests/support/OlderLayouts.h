#pragma once
// Files as earlier versions of the program wrote them, made from the open
// drink database: for the tests, and for the benchmark of opening one.

// Makes the open database's recipe lines hold 16-bit ingredient IDs again, as
// files of earlier versions do, every line kept in its place.
void NarrowRecipeLines();
// Makes the open database keep the computed views' answers in columns of
// Drinks again, and their validity in Settings, as files of earlier versions
// do: the answers and validity it holds are written there, the tables and
// triggers dropped.
void ViewAnswersInDrinkColumns();

#pragma once

// A war between two sides of countries. So far only its identity, which the
// relation records of the countries at war point to.
class CWar
{
};

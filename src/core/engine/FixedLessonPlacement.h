#pragma once

struct SFixedLesson;
class CCourse;
class CTecher_Course;

// Puts the course's fixed lessons into its grid, each counted against its
// assignment, as every run starts. The first lesson that does not go in
// (its assignment or its cell refuses it), or null when all did.
const SFixedLesson* PlaceFixedLessons(CCourse& course, CTecher_Course& assignments);

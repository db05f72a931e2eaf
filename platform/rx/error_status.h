#pragma once
// Results of the runtime and drawing-database services. 0 is success; every
// other value names what went wrong. The values are ours and stable: callers
// may print them (traces show the number).

namespace Acad {

enum ErrorStatus : int {
  eOk = 0,
  eNotImplementedYet = 1,
  eNotApplicable = 2,  // the operation does not apply to this object (explode of a line)
  eInvalidInput = 3,
  eNullObjectId = 4,
  eNullObjectPointer = 5,
  eNotThatKindOfClass = 6,
  eWrongObjectType = 7,
  eKeyNotFound = 8,
  eDuplicateKey = 9,
  eDuplicateRecordName = 10,
  eWasErased = 11,
  ePermanentlyErased = 12,
  eWasOpenForRead = 13,
  eWasOpenForWrite = 14,
  eNotOpenForRead = 15,
  eNotOpenForWrite = 16,
  eHadMultipleReaders = 17,
  eAtMaxReaders = 18,
  eAlreadyInDb = 19,
  eNotInDatabase = 20,
  eWrongDatabase = 21,
  eHandleInUse = 22,
  eInvalidIndex = 23,
  eDegenerateGeometry = 24,
  eNonPlanarEntity = 25,
  eCannotScaleNonUniformly = 26,
  ePointNotOnEntity = 27,
  eLockViolation = 28,
  eNoDatabase = 29,
  eCannotBeErasedByCaller = 30,
  eAlreadyInGroup = 31,
  eInvalidLayer = 32,
  eLoadFailed = 33,
  eNotLoaded = 34,
  eOutOfRange = 35,
};

}  // namespace Acad

// A short English name of a status, for traces and test messages.
const wchar_t* acadErrorStatusText(Acad::ErrorStatus status);

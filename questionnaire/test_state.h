#pragma once

// The running values of one pass of the test. Every number is a double, as the
// answers, the total and the shares are all handled as floating values.
struct TTestState {
    int Step = 0;               // which action the next press of the advance button performs, 0..81
    double QuestionNo = 0.0;    // number of the statement on show
    double PendingAnswer = 0.0; // the answer chosen last: 1.0 for yes, 0.0 for no
    double RunningTotal = 0.0;  // sum of all answers counted so far
    double Choleric = 0.0;      // yes answers to statements 1-20, later their share
    double Sanguine = 0.0;      // statements 21-40
    double Phlegmatic = 0.0;    // statements 41-60
    double Melancholic = 0.0;   // statements 61-80
};

| Addressing of variables for the items and the destinations: another instance's variable base, and the
| elements of arrays.
|
| The element routines take D0.w = O, the array's displacement; D7.w = the last index; A6 = the base of
| the block that holds the array and its descriptor; the other indices on the evaluation stack, the
| second-to-last on top. They answer D0.w = the element's displacement from A6: O + the last index times
| the element size + each further index popped times its stride (S1 at O-4 for the first one popped, S2
| at O-6, ...), all in 16 bits. The number of further indices is the signed byte at O-1. D1.w ends as
| $FFFF; D2 and A0 change.

| Byte arrays: element size 1.
	at	0x46150
R_046150:
	lea	-2(a6,d0.w),a0
	move.b	1(a0),d1
	ext.w	d1
	add.w	d7,d0
	bra.b	2f
|@ check check_eval_pop
1:	move.w	(a4)+,d2
	mulu.w	-(a0),d2
	add.w	d2,d0
2:	dbra	d1,1b
	rts

| Word arrays: D7's low word is doubled in place first.
	at	0x4616e
R_04616e:
	add.w	d7,d7
	bra.b	R_046150

| The variable base of another instance, in A1: the w16 at A3 is the displacement of one of the running
| instance's word variables, which holds that instance's handle, the byte offset of its slot in the
| instance table. Changes D1. Every other-instance item and destination starts here.
E_046172:
	move.w	(a3)+,d1
	move.w	0(a6,d1.w),d1
	movea.l	g_instance_table(pc),a1
	movea.l	0(a1,d1.w),a1
	rts

| String arrays: element length L, the unsigned byte at O-2; D7 := D7.w times L (all 32 bits kept).
	at	0x4618e
R_04618e:
	lea	-2(a6,d0.w),a0
	moveq	#0,d2
	move.b	(a0),d2
	mulu.w	d2,d7
	bra.b	R_046150

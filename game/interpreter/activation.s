| Activation and messages: STOP and WAKE set another instance's main-thread state and SLEEP the own;
| SEND appends words to another instance's message queue, MSGNEXT takes them in order, and five small
| statements refuse, accept, hold, release and empty the own queue.
|
| A queue is a ring of words right below the instance's header, from -$2E - Q up to -$2F, Q being its
| resource's queue size. Both indices are offsets from the variable base; an index advances by 2 and,
| reaching -$2E, goes back by Q. The queue is empty when the two are equal and full when one more word
| would make them equal, so it holds Q / 2 - 1 words.

| $35 STOP E: the main thread of instance E stops where it is; a negative handle does nothing.
	at	0x44b8a
R_044b8a:
	bsr.w	R_045eba
	tst.w	d7
	bmi.b	1f
	movea.l	g_instance_table.l,a0
	movea.l	0(a0,d7.w),a0
	clr.b	INST_STATE(a0)
1:	rts

| $3F SLEEP: the own main thread stops. In the main thread the run ends here, as with YIELD; in a
| section the section goes on.
	.org	0x44ba4
R_044ba4:
	clr.b	INST_STATE(a6)
	tst.b	g_in_main_thread.l
	bne.w	R_04282e
	rts

| $3E WAKE E: the main thread of instance E runs again from where it stopped, once its countdown runs
| out; a negative handle does nothing.
	.org	0x44bb4
R_044bb4:
	bsr.w	R_045eba
	tst.w	d7
	bmi.b	1f
	movea.l	g_instance_table.l,a0
	movea.l	0(a0,d7.w),a0
	move.b	#1,INST_STATE(a0)
1:	rts

| $61 SEND b8 E E*(n+1): n + 1 words for the queue of instance E, evaluated one after another in the
| sender's own context. They are all evaluated whatever becomes of them: with handle -1, a free slot, a
| receiver that refuses messages or a queue of under 4 bytes (which could only write over the header),
| none is kept. A word that would fill the queue is dropped with the rest of the message, and the words
| already queued stay. The write index is stored after the last word, and the pending bit is set when
| the queue holds anything.
|
| While the words are evaluated the stack holds the receiver (0 when the words are dropped), its write
| index and the count of words still to come, less one.
	.org	0x44bd0
R_044bd0:
	moveq	#0,d0
	move.b	(a3)+,d0
	move.w	d0,-(a7)
	bsr.w	R_045eba			| the receiver's handle
	suba.l	a0,a0
	cmpi.w	#-1,d7
	beq.b	2f
	movea.l	g_instance_table.l,a0
	movea.l	0(a0,d7.w),a0
	move.l	a0,d0
	beq.b	2f				| a free slot
	btst	#MSG_REFUSE_BIT,INST_FLAGS(a0)
	bne.b	1f
	movea.l	INST_RESOURCE(a0),a1
	cmpi.w	#MSG_MIN_QUEUE,RES_QUEUE_BYTES(a1)
	bge.b	3f
1:	suba.l	a0,a0
2:	move.w	d0,-(a7)			| no write index
	bra.b	4f
3:	move.w	INST_MSG_WRITE(a0),-(a7)
4:	move.l	a0,-(a7)
5:	bsr.w	R_045eba			| the next word
	movea.l	(a7),a0
	move.l	a0,d0
	beq.b	6f
	move.w	4(a7),d0
	move.w	d0,d1
	bsr.b	E_044c6c
	cmp.w	INST_MSG_READ(a0),d1
	beq.b	6f				| full: the word is dropped
	move.w	d7,0(a0,d0.w)
	move.w	d1,4(a7)
6:	subq.w	#1,6(a7)
	bcc.b	5b
	movea.l	(a7)+,a0
	move.w	(a7)+,d1
	addq.l	#2,a7
	move.l	a0,d0
	beq.b	7f
	move.w	d1,INST_MSG_WRITE(a0)
	cmp.w	INST_MSG_READ(a0),d1
	beq.b	7f
	bset	#MSG_PENDING_BIT,INST_FLAGS(a0)
7:	rts

| $72 MSGNEXT: the next queued word, sign-extended into D7, or -1 when the queue is empty. Taking the
| last word clears the pending bit. D0, D1, A0 and A1 change.
	.org	0x44c5e
R_044c5e:
	move.w	INST_MSG_READ(a6),d1
	cmp.w	INST_MSG_WRITE(a6),d1
	bne.b	1f
	moveq	#-1,d7
	rts

| The queue index D1 of the instance at A0 advanced by one word, wrapped within its queue. A1 changes.
E_044c6c:
	addq.w	#2,d1
	cmpi.w	#INST_FORMAT,d1
	blt.b	2f
	movea.l	INST_RESOURCE(a0),a1
	sub.w	RES_QUEUE_BYTES(a1),d1
2:	rts

1:	move.w	0(a6,d1.w),d7
	ext.l	d7
	movea.l	a6,a0
	bsr.b	E_044c6c
	move.w	d1,INST_MSG_READ(a6)
	cmp.w	INST_MSG_WRITE(a6),d1
	bne.b	3f
	bclr	#MSG_PENDING_BIT,INST_FLAGS(a6)
3:	rts

| $66 MSGFLUSH: the queue is emptied.
	.org	0x44c9c
R_044c9c:
	move.w	INST_MSG_WRITE(a6),INST_MSG_READ(a6)
	bclr	#MSG_PENDING_BIT,INST_FLAGS(a6)
	rts

| $63 MSGREFUSE: senders drop their words from now on, and the queue is emptied.
	.org	0x44caa
R_044caa:
	bset	#MSG_REFUSE_BIT,INST_FLAGS(a6)
	bra.b	R_044c9c

| $62 MSGACCEPT: words are taken again.
	.org	0x44cb4
R_044cb4:
	bclr	#MSG_REFUSE_BIT,INST_FLAGS(a6)
	rts

| $65 MSGHOLD: the message section does not run.
R_044cbc:
	bset	#MSG_HELD_BIT,INST_FLAGS(a6)
	rts

| $64 MSGRELEASE: the message section runs while words are pending.
R_044cc4:
	bclr	#MSG_HELD_BIT,INST_FLAGS(a6)
	rts
